// The engine: loaded scenes, the persistent set, time, routines, delayed calls, physics, the
// presentation backend and the frame loop. The program's main loop calls runFrame(delta) with the
// real time since the last frame; headless runs pass a fixed 1/60 s, so every run is deterministic.
//
// One frame, in this order (runFrame):
//   1. time advances: frame count, unscaled time += delta, scaled delta = delta x time scale; every
//      pending seconds wait and delayed call counts the scaled delta down; input queued for this
//      frame takes effect (Input::beginFrame)
//   2. scene swap, if a load is due: the old scene's objects are destroyed, then the created and
//      enabled hooks of the new scene's active objects run, parents before children
//   3. started hooks of every behaviour enabled since the last frame (and of any enabled while
//      these run), so a start that looks another behaviour of the same load up finds it
//      then the back action, when this frame's input holds one (BackBinding::press: the button
//      that the screen on show binds to back is clicked)
//   4. service events (simulated SDK callbacks and requests that completed)
//   5. fixed steps (scaled time in steps of 1/60 s, at most kMaxFixedSteps a frame): fixed update
//      hooks, physics, then trigger and collision hooks
//   6. update hooks
//   7. routines that are due (seconds, next frame, condition), then delayed calls that are due
//   8. late update hooks, then the game's state report (the view the presentation reads), then the
//      poses a drawing program keeps for drawing between steps (PoseHistory, when it tracks them)
//   9. presentation (skipped while drawing is off, see setDrawing): the backend's beginFrame, the
//   immediate-mode UI pass (the UI hooks draw their
//      buttons into immediateUi(), see ImmediateUi.h, and learn which were pressed), the
//      backend's endFrame
//  10. routines waiting for the end of the frame
//  11. destruction of objects marked for it
// Hooks run only while the behaviour is enabled and its object is active in the hierarchy, and
// update hooks only once it has started. Anything that begins waiting during a phase is resumed
// by a later phase, never by the one running.
//
// The fixed update, update, late update and immediate-mode UI hooks each run from a list of their
// own, in the order the behaviours were created. A behaviour is on a list while it is live
// (enabled, on an active object of a loaded scene) and started, so the lists change only when one
// is enabled, disabled, started or destroyed; a class that turns out not to override a hook
// leaves that list at its first call. A behaviour that joins a list during a pass runs in that
// pass when it comes after the one running, as it would in a walk of every behaviour.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/DelayedCallQueue.h"
#include "platform/engine/GameStateView.h"
#include "platform/engine/ImmediateUi.h"
#include "platform/engine/Input.h"
#include "platform/engine/PoseHistory.h"
#include "platform/engine/PresentationBackend.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/Journal.h"

namespace haulroad {

class PhysicsWorld;
class UiButton;
struct Services;

/// Sees what reaches the game from outside its frames, for a program that records a session.
class FrameWatch {
  public:
    virtual ~FrameWatch() = default;
    /// A frame began: its input (axes, touches, the back action) has taken effect, nothing of the
    /// frame has run yet, and the immediate-mode presses queued for its pass are pending.
    virtual void frameBegan(Engine& engine) = 0;
    /// A button is clicked from outside the frames (the player's press, a script's `click`),
    /// just before its bindings run.
    virtual void buttonClicked(const UiButton& button) = 0;
};

/// What a background load reports while it runs.
struct LoadProgress {
    std::string scene;
    bool done = false;
};

class Engine {
  public:
    using SceneBuilder = std::function<void(Engine&)>;
    /// The frame delta of headless runs, in seconds.
    static constexpr double kHeadlessDelta = 1.0 / 60.0;
    /// The physics step, in seconds of scaled game time.
    static constexpr double kFixedStep = 1.0 / 60.0;
    /// At most this many fixed steps run in one frame. A longer frame (the program stalled, or a
    /// high time scale) drops the rest of its backlog: the simulation falls behind game time rather
    /// than making every later frame longer still.
    static constexpr int kMaxFixedSteps = 8;
    /// The value of a screen sleep timeout that means "never sleep".
    static constexpr int kNeverSleep = -1;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Scenes.
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const { return builders_.count(name) > 0; }
    /// The registered scenes, by name.
    std::vector<std::string> sceneNames() const {
        std::vector<std::string> names;
        for (const auto& [name, builder] : builders_) names.push_back(name);
        return names;
    }
    /// The registered scene the program starts in; empty until the content names one.
    void setFirstScene(std::string name) { firstScene_ = std::move(name); }
    const std::string& firstScene() const { return firstScene_; }
    /// Replaces the current scene at the start of the next frame.
    void loadScene(const std::string& name);
    /// Builds the scene over the next frame, reports done, then replaces the current scene.
    std::shared_ptr<const LoadProgress> loadSceneInBackground(const std::string& name);
    const std::string& activeSceneName() const { return current_->name; }
    /// The root objects of the active scene and of the persistent set.
    const std::vector<std::shared_ptr<SceneObject>>& sceneRoots() const { return current_->roots; }
    const std::vector<std::shared_ptr<SceneObject>>& persistentRoots() const { return persistent_->roots; }

    // Objects.
    /// A new object at the root of the scene being built, else of the active scene, or under parent.
    SceneObject& createObject(const std::string& name, SceneObject* parent = nullptr);
    /// Visits every object of the active scene, then of the persistent set, parents first.
    void forEachObject(const std::function<void(SceneObject&)>& visit) const;
    /// The first active object with this name or tag.
    SceneObject* findByName(const std::string& name) const;
    SceneObject* findWithTag(const std::string& tag) const;
    /// Bumped whenever the set of objects or what they are changes: an object is created,
    /// destroyed, reparented or retagged, a component is added or destroyed, or a scene is swapped
    /// in. Activity, enabled flags and poses do not bump it. A cache of the scene's objects by
    /// type or tag, kept in tree order, stays exact while this is unchanged.
    std::uint64_t sceneVersion() const { return sceneVersion_; }
    /// Bumped whenever an object's own active flag changes. With this and sceneVersion unchanged,
    /// every object is as active in the hierarchy as it was.
    std::uint64_t activityVersion() const { return activityVersion_; }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachObject([&](SceneObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return;
            for (T* c : o.components<T>()) out.push_back(c);
        });
        return out;
    }
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        auto all = findObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // The frame loop.
    /// Runs one frame (the order is listed at the top of this file). `delta` is the real time since
    /// the last frame in seconds, usually 1/60; a delta that is negative or not finite counts as 0
    /// (with a log line), so time never runs backwards.
    void runFrame(double delta = kHeadlessDelta);
    /// While off, frames run everything but the backend's beginFrame and endFrame (the
    /// immediate-mode UI hooks still run, drawing nothing): a window that runs several game steps
    /// for one shown frame draws only the last. On by default.
    void setDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }
    /// The poses kept for drawing between two steps (off unless a drawing program turns it on).
    PoseHistory& poses() { return poses_; }
    const PoseHistory& poses() const { return poses_; }
    /// Watches the frames' input and the clicks from outside; nullptr (the default) for none. Not
    /// owned.
    void setFrameWatch(FrameWatch* watch) { watch_ = watch; }
    /// A click from outside the frames (the player, a script): the watch sees it, then the button
    /// runs its bindings. Returns the button's error, as UiButton::click does.
    std::string clickButton(UiButton& button);
    /// Runs n frames of the headless delta.
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) runFrame();
    }
    /// Hooked up by the owner of the services, so that their events arrive inside the frame loop.
    void setServicePump(std::function<void()> pump) { servicePump_ = std::move(pump); }
    /// Hands the engine the backend that shows the frames; nullptr means the null backend. The
    /// current backend is stopped first, then the new one started (see PresentationBackend.h).
    /// Returns the new backend's start error; on an error the engine keeps the null backend.
    std::string setPresentation(std::unique_ptr<PresentationBackend> backend);
    PresentationBackend& presentation() { return *presentation_; }

    /// Fills the view from the game's objects; run once a frame after the late update hooks.
    using StateReport = std::function<void(Engine&, GameStateView&)>;
    /// Installed by the game's start-up; without one the view keeps its defaults.
    void setStateReport(StateReport report) { stateReport_ = std::move(report); }
    /// What the presentation may know of the game, as this frame left it (GameStateView.h). A
    /// scene swap clears what belonged to the level.
    const GameStateView& gameState() const { return gameState_; }
    /// The same view for the game to write: the moments it alone sees (a failure and its cause,
    /// the truck falling into water, a stand taking the truck) are set where they happen.
    GameStateView& gameStateToFill() { return gameState_; }

    // Time.
    std::int64_t frameCount() const { return frame_; }
    /// Scaled game time since start, in seconds.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    /// This frame's scaled delta in seconds (1/60 x time scale when headless).
    float deltaTime() const { return static_cast<float>(delta_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale);
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int screenSleepTimeout() const { return screenSleepTimeout_; }
    void setScreenSleepTimeout(int t) { screenSleepTimeout_ = t; }

    RoutineScheduler& routines() { return routines_; }
    DelayedCallQueue& delayedCalls() { return calls_; }
    PhysicsWorld& physics() { return *physics_; }
    Input& input() { return input_; }
    ImmediateUi& immediateUi() { return immediateUi_; }
    const ImmediateUi& immediateUi() const { return immediateUi_; }
    Journal& journal() { return journal_; }
    /// The services the logic talks to (prefs store, settings, ad SDKs, device, ...); set by the
    /// owner before the first frame. Headless engine tests may run without them.
    void setServices(Services* services) { services_ = services; }
    bool hasServices() const { return services_ != nullptr; }
    Services& services() const { return *services_; }
    bool isShuttingDown() const { return shuttingDown_; }
    void log(std::string text) { journal_.add("log", std::move(text)); }

  private:
    friend class SceneObject;
    friend class Component;
    /// The live and started behaviours with a hook of one kind, by creation order.
    struct HookList {
        struct Entry {
            std::uint64_t sequence;
            Component* component;
        };
        std::vector<Entry> entries;
        std::uint64_t changes = 0;  // bumped on every insertion and removal
    };
    void registerComponent(Component& c);
    /// Puts the component on the hook lists it belongs on now, and off the others.
    void relist(Component& c);
    void runHook(FrameHook hook, void (Component::*call)());
    void queueStart(Component& c);
    void markForDestroy(SceneObject& o);
    void runStarts();
    void swapScene();
    void buildPending();
    void dropBuiltScene();
    void adoptRoot(std::shared_ptr<SceneObject> o, Scene& into);
    Scene& sceneForNewObjects();
    static void visitTree(SceneObject& o, const std::function<void(SceneObject&)>& visit);

    Journal journal_;
    std::map<std::string, SceneBuilder> builders_;
    std::string firstScene_;
    std::unique_ptr<Scene> current_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> built_;  // a background load's scene, built but not yet shown
    Scene* building_ = nullptr;     // the scene a builder is filling right now
    struct PendingLoad {
        std::string name;
        bool background = false;
        std::shared_ptr<LoadProgress> progress;
    };
    std::unique_ptr<PendingLoad> pendingLoad_;

    std::array<HookList, kFrameHookCount> hookLists_;
    std::uint64_t nextSequence_ = 0;
    std::vector<std::weak_ptr<Component>> pendingStart_;
    std::vector<std::weak_ptr<SceneObject>> markedForDestroy_;
    RoutineScheduler routines_;
    DelayedCallQueue calls_;
    std::unique_ptr<PhysicsWorld> physics_;
    Input input_;
    ImmediateUi immediateUi_;
    Services* services_ = nullptr;
    std::function<void()> servicePump_;
    std::unique_ptr<PresentationBackend> presentation_;
    StateReport stateReport_;
    GameStateView gameState_;

    std::uint64_t sceneVersion_ = 0;
    std::uint64_t activityVersion_ = 0;
    PoseHistory poses_;
    FrameWatch* watch_ = nullptr;
    bool drawing_ = true;
    bool shuttingDown_ = false;  // the engine is going away: objects are dropped without hooks
    std::int64_t frame_ = 0;
    double time_ = 0, unscaledTime_ = 0, delta_ = 0, unscaledDelta_ = 0, fixedAccumulator_ = 0;
    float timeScale_ = 1;
    int targetFrameRate_ = -1;
    int screenSleepTimeout_ = 0;
};

}  // namespace haulroad
