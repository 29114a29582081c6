// Test scenes for the mission scripts, in the test world: a truck tagged "Player" with its cargo
// holder, and a gameplay controller with its panels and countdown.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/SoundManager.h"
#include "missions/TimeCounter.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Collider.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/UiText.h"
#include "support/TestWorld.h"
// What this header gave its tests before it became a layer over the test world.
#include "core/CoreTypes.h"
#include "frontend/FrontendTypes.h"
#include "missions/MissionTypes.h"

namespace haulroad::test {

/// The test world with the persistent sound manager at hand.
class GameWorld : public TestWorld {
  protected:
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

    /// A log line is exactly `line`.
    bool logged(const std::string& line) {
        for (const auto& l : logLines()) {
            if (l == line) return true;
        }
        return false;
    }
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
