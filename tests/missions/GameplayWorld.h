// Test scenes for the mission scripts: an engine with services over a fresh prefs store, a truck
// tagged "Player" with its cargo holder, and a gameplay controller with its panels and countdown.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreTypes.h"
#include "core/GameController.h"
#include "core/SoundManager.h"
#include "frontend/FrontendTypes.h"
#include "missions/MissionTypes.h"
#include "missions/TimeCounter.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/UiText.h"
#include "platform/services/Services.h"
#include "platform/services/SimulatedSdks.h"
#include "platform/services/TestDir.h"

namespace haulroad::test {

/// An engine with services; every class-wide static starts from its process-start value.
class GameWorld : public ::testing::Test {
  protected:
    GameWorld()
        : sims(engine.journal()),
          services(engine.journal(), Settings::defaults(), scratchDir() / "prefs.db", sims.backends()) {
        registerCoreTypes();
        registerMissionTypes();
        registerFrontendTypes();
        TypeRegistry::global().resetStatics();
        engine.setServices(&services);
    }

    PrefsStore& prefs() { return services.prefs; }

    /// The persistent sound manager, its click "click" and its applause "clapping"; it becomes
    /// the Instance when the next frame starts it.
    SoundManager& addSoundManager() {
        SceneObject& o = engine.createObject("SoundManager");
        o.addComponent<AudioSource>();
        auto* sounds = o.addComponent<SoundManager>();
        sounds->button_sound_clip = std::make_shared<AudioClip>("click", 0.1f);
        sounds->clapping = std::make_shared<AudioClip>("clapping", 2.0f);
        return *sounds;
    }

    /// How many journal entries of `kind` contain `text`.
    int countOf(const std::string& kind, const std::string& text) {
        int n = 0;
        for (const auto& e : engine.journal().entries()) {
            if (e.kind == kind && e.text.find(text) != std::string::npos) ++n;
        }
        return n;
    }

    /// Runs whole frames of game time at the headless delta.
    void runSeconds(double seconds) { engine.runFrames(static_cast<int>(std::lround(seconds * 60))); }

    std::vector<std::string> logLines() {
        std::vector<std::string> out;
        for (const auto& e : engine.journal().entries()) {
            if (e.kind == "log") out.push_back(e.text);
        }
        return out;
    }
    bool logged(const std::string& line) {
        for (const auto& l : logLines()) {
            if (l == line) return true;
        }
        return false;
    }

    Engine engine;
    SimulatedSdks sims;
    Services services;
};

/// The player's truck, a gameplay controller with its panels, and the countdown beside it.
class GameplayScene : public GameWorld {
  protected:
    static constexpr std::size_t kCargoModels = 7;

    GameplayScene() {
        truck = &engine.createObject("Truck");
        truck->setTag("Player");
        body = truck->addComponent<RigidBody>();
        truckCollider = truck->addComponent<Collider>();
        truckCollider->setBox({2, 1, 4});
        truck->addComponent<AudioSource>();
        cargoHolder = &engine.createObject("CargoHolder", truck);
        for (std::size_t i = 0; i < kCargoModels; ++i) {
            engine.createObject("Cargo" + std::to_string(i), cargoHolder).setActive(false);
        }

        controllerObject = &engine.createObject("GameController");
        controller = controllerObject->addComponent<GameController>();
        controller->Trucks.reset(truck);
        truckLoadPanel = &panel("TruckLoadPannel");
        engine.createObject("LoadIndicator", truckLoadPanel).setActive(false);
        engine.createObject("UnloadIndicator", truckLoadPanel).setActive(true);
        controller->TruckLoadPannel.reset(truckLoadPanel);
        controller->InstructionPannel.reset(&panel("InstructionPannel"));
        controller->CompletePannel.reset(&panel("CompletePannel"));
        controller->FailedPannel.reset(&panel("FailedPannel"));
        controller->PausePannel.reset(&panel("PausePannel"));

        timer = controllerObject->addComponent<TimeCounter>();
        timer->setEnabled(false);  // the scene keeps the countdown off until the timed mode
        timer->TimerText.reset(engine.createObject("TimerText").addComponent<UiText>());
        timeUp = &panel("TimeUp");
        timer->timeup.reset(timeUp);
    }

    /// Child i of the cargo holder shows.
    bool cargoShown(std::size_t i) const { return cargoHolder->child(i)->activeSelf(); }
    std::vector<std::size_t> shownCargo() const {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < kCargoModels; ++i) {
            if (cargoShown(i)) out.push_back(i);
        }
        return out;
    }
    bool shown(const Ref<SceneObject>& panelRef) const { return panelRef && panelRef->activeSelf(); }

    SceneObject* truck = nullptr;
    RigidBody* body = nullptr;
    Collider* truckCollider = nullptr;
    SceneObject* cargoHolder = nullptr;
    SceneObject* controllerObject = nullptr;
    GameController* controller = nullptr;
    SceneObject* truckLoadPanel = nullptr;
    TimeCounter* timer = nullptr;
    SceneObject* timeUp = nullptr;

  private:
    SceneObject& panel(const std::string& name) {
        SceneObject& p = engine.createObject(name);
        p.setActive(false);
        return p;
    }
};

}  // namespace haulroad::test
