// The game's report of its state to the presentation: once a frame it reads the gameplay scene's
// controller, countdown, stands, mission handler and truck, and the coin balance, into the
// engine's GameStateView. The moments only the logic sees (a failure's cause, the truck entering
// water, a stand's work) are written where they happen; this fills the rest.
#pragma once

#include <cstdint>
#include <vector>

namespace haulroad {

class Engine;
class GameController;
class LevelCompleteScript;
class MissionHandler;
class OnEndStandTrigger;
class OnStandtrigger;
class RigidBody;
class SceneObject;
class VehicleSelectionController;
struct GameStateView;

/// Fills the view from an engine's scenes; install one with Engine::setStateReport. It runs every
/// frame, so it keeps the objects it reads (the controllers, the trucks, the garages, the stands
/// and the tagged points, in the scene's order) until the engine's scene version moves, and which of them
/// are active until its activity version moves; it re-reads the sound switch only after the
/// prefs store took a change: a frame then costs a look at a handful of objects, not a walk over
/// the scene. What it reports is what a walk of the whole scene
/// would find.
class GameStateReport {
  public:
    void operator()(Engine& engine, GameStateView& view);

  private:
    /// An object that can be an objective's point, with what makes it one.
    struct Point {
        SceneObject* object;
        const OnStandtrigger* pickUpStand;
        const OnEndStandTrigger* deliveryStand;
        const LevelCompleteScript* finish;  // only on an object tagged as the finish
        bool cargo, endPoint;
    };
    struct Truck {
        SceneObject* object;
        const RigidBody* body;
        const MissionHandler* handler;
    };
    struct Controller {
        SceneObject* object;
        const GameController* controller;
    };
    struct Garage {
        SceneObject* object;
        const VehicleSelectionController* controller;
    };
    void collect(const Engine& engine);
    /// The first active controller, truck and garage, and the points on active objects, as the
    /// scene's activity stands now.
    void sortByActivity();

    const Engine* engine_ = nullptr;
    std::uint64_t sceneVersion_ = 0;
    std::vector<Controller> controllers_;
    std::vector<Garage> garages_;
    std::vector<Truck> trucks_;
    std::vector<Point> points_;
    std::uint64_t activityVersion_ = 0;
    const Controller* activeController_ = nullptr;
    const Truck* activeTruck_ = nullptr;
    const VehicleSelectionController* activeGarage_ = nullptr;
    std::vector<const Point*> activePoints_;
    bool soundKnown_ = false;
    std::uint64_t prefsChanges_ = 0;
    const void* prefs_ = nullptr;
    bool soundOn_ = true;
};

}  // namespace haulroad
