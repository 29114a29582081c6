// A small scene for the runner's tests, so they do not depend on the game's content: a canvas with
// a button and a label, a logic object with a counting behaviour, and a car, a zone and a wall.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Collider.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/Input.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/Terrain.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/UiButton.h"
#include "platform/engine/UiText.h"
#include "platform/services/Services.h"

namespace haulroad::apptest {

class Counter : public Behaviour {
  public:
    static constexpr const char* kTypeName = "TestCounter";
    static void describe(TypeBuilder<Counter>& t) {
        t.field("count", &Counter::count);
        t.field("speed", &Counter::speed);
        t.field("label", &Counter::label);
        t.field("armed", &Counter::armed);
        t.field("offset", &Counter::offset);
        t.field("target", &Counter::target);
        t.operation("Bump", &Counter::Bump);
        t.operation("Add", &Counter::Add);
        t.operation("LoadLater", &Counter::LoadLater);
        t.operation("ReloadLater", &Counter::ReloadLater);
        t.operation("Reload", &Counter::Reload);
        t.operation("GoNext", &Counter::GoNext);
        t.operation("Save", &Counter::Save);
        t.staticField("Total", &Counter::Total, 0);
    }

    std::int32_t count = 0;
    float speed = 1.5f;
    std::string label = "start";
    bool armed = false;
    Vec3 offset{1, 2, 3};
    Ref<SceneObject> target;
    static inline std::int32_t Total = 0;

    void Bump() {
        ++count;
        ++Total;
        if (auto* text = object().engine().findByName("Label"))
            text->component<UiText>()->setText("count " + std::to_string(count));
    }
    void Add(std::int32_t n) { count += n; }
    void LoadLater() { scheduleCall("GoNext", 0.5f); }
    void GoNext() { engine().loadScene("Next"); }
    /// Loads the current scene again half a second later: a restart.
    void ReloadLater() { scheduleCall("Reload", 0.5f); }
    void Reload() { engine().loadScene(engine().activeSceneName()); }
    /// Progress of the scene's own making, as the game writes it: "TestCount" = count.
    void Save() { engine().services().prefs.setInt("TestCount", count); }
    void onStarted() override { log("counter started"); }
    void onTriggerEntered(Collider&) override { log("entered zone"); }
    void onTriggerExited(Collider&) override { log("left zone"); }
    void onCollisionBegan(Collider&) override { log("hit wall"); }
};

// Logs what input its frame saw, whenever there is any, so that scripts can check the runner's
// touch and axis steps.
class InputEcho : public Behaviour {
  public:
    static constexpr const char* kTypeName = "TestInputEcho";
    static void describe(TypeBuilder<InputEcho>&) {}
    void onUpdate() override {
        const Input& in = engine().input();
        const float vertical = in.axis("Vertical");
        if (in.touchCount() == 0 && in.axis(Input::kMouseX) == 0 && vertical == 0) return;
        std::string line = "input";
        for (const Touch& t : in.touches()) {
            line += " | finger " + std::to_string(t.fingerId) + " phase " +
                    std::to_string(static_cast<int>(t.phase)) + " at " + num(t.position.x) + "," +
                    num(t.position.y) + " moved " + num(t.deltaPosition.x) + "," + num(t.deltaPosition.y);
        }
        log(line + " | Mouse X " + num(in.axis(Input::kMouseX)) + " | Vertical " + num(vertical));
    }

  private:
    static std::string num(float f) { return std::to_string(static_cast<int>(f * 10)); }  // tenths
};

/// Registers "Boot" and "Next" on the engine.
inline std::vector<std::string> registerTestScenes(Engine& engine) {
    registerEngineTypes();
    TypeRegistry::global().add<Counter>();
    TypeRegistry::global().add<InputEcho>();
    engine.registerScene("Boot", [](Engine& e) {
        SceneObject& canvas = e.createObject("Canvas");
        SceneObject& panel = e.createObject("Panel", &canvas);
        SceneObject& logic = e.createObject("Logic");
        auto* counter = logic.addComponent<Counter>();
        SceneObject& play = e.createObject("Play", &panel);
        play.addComponent<UiButton>()->addBinding(&logic, "TestCounter", "Bump");
        e.createObject("Label", &panel).addComponent<UiText>()->setText("count 0");
        SceneObject& locked = e.createObject("Locked", &panel);
        locked.addComponent<UiButton>()->interactable = false;
        e.createObject("Hidden", &panel).setActive(false);
        e.createObject("Twin", &panel);
        e.createObject("Twin", &panel);
        counter->target.reset(&play);

        SceneObject& car = e.createObject("Car");
        car.addComponent<RigidBody>()->setKinematic(true);
        car.addComponent<Collider>()->setBox({1, 1, 1});
        car.addComponent<Counter>();
        car.setPosition({-20, 0, 0});
        SceneObject& zone = e.createObject("Zone");
        auto* volume = zone.addComponent<Collider>();
        volume->setBox({4, 1, 4});
        volume->setTrigger(true);
        zone.setPosition({10, 0, 0});
        // A zone switched off: the physics world does not see it, so nothing enters it.
        SceneObject& closed = e.createObject("Closed");
        auto* shut = closed.addComponent<Collider>();
        shut->setBox({4, 1, 4});
        shut->setTrigger(true);
        closed.setPosition({-10, 0, 0});
        closed.setActive(false);
        e.createObject("Pad").addComponent<InputEcho>();
        // A 4 x 4 ground of two layers with one cell painted half and half.
        auto ground = std::make_shared<TerrainData>("test-ground", 4, 2);
        ground->editSplatMap([](SplatMap& m) {
            m.at(1, 2, 0) = 0.3f;
            m.at(1, 2, 1) = 0.7f;
        });
        e.createObject("Ground").addComponent<Terrain>()->terrainData = ground;
        // A shared material on a pond, and a strip that scrolls a copy of its own.
        auto ripples = std::make_shared<Material>("ripples");
        ripples->setTextureOffset("_MainTex", {0.5f, 0});
        e.createObject("Pond").addComponent<Renderer>()->sharedMaterial = ripples;
        auto* strip = e.createObject("Strip").addComponent<Renderer>();
        strip->sharedMaterial = ripples;
        strip->material()->setMainTextureOffset({-2, 0});
        SceneObject& wall = e.createObject("Wall");
        wall.addComponent<Collider>()->setBox({1, 1, 6});
        wall.setPosition({30, 0, 0});
    });
    engine.registerScene("Next",
                         [](Engine& e) { e.createObject("Sign").addComponent<UiText>()->setText("next"); });
    return {};
}

}  // namespace haulroad::apptest
