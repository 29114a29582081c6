// A small physics scene for tests: rigid bodies and boxes that note every contact hook they get.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad::test {

// Being an inline function with a local static, it gives one log to every source file that
// includes this header. The log outlives each engine, so a test that builds several engines has to
// clear it between them.
inline std::vector<std::string>& events() {
    static std::vector<std::string> log;
    return log;
}

// Notes "<own object>.<hook>(<other collider's object>)" and may act on the first hook it sees.
class Probe : public Behaviour {
  public:
    static constexpr const char* kTypeName = "PhysicsProbe";
    static void describe(TypeBuilder<Probe>&) {}
    std::function<void(Collider&)> onFirst;
    // Meant for comparing identity: it does not own the collider and is not reset when that
    // collider goes.
    const Collider* lastOther = nullptr;

    void onTriggerEntered(Collider& other) override { note("entered", other); }
    void onTriggerExited(Collider& other) override { note("exited", other); }
    void onCollisionBegan(Collider& other) override { note("collided", other); }

  private:
    void note(const char* hook, Collider& other) {
        events().push_back(object().name() + "." + hook + "(" + other.object().name() + ")");
        lastOther = &other;
        // The hook is noted before the callback acts, so the log keeps it whatever the callback
        // destroys. Moving the callback to a local keeps it alive while it runs, even if it
        // removes this probe.
        if (auto act = std::move(onFirst)) act(other);
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override { events().clear(); }

    // A unit box that moves: dynamic by default, or placed by the test when kinematic.
    SceneObject& body(const std::string& name, Vec3 at, bool kinematic = false) {
        SceneObject& o = engine.createObject(name);
        o.setPosition(at);
        o.addComponent<RigidBody>()->setKinematic(kinematic);
        o.addComponent<Collider>()->setBox({1, 1, 1});
        o.addComponent<Probe>();
        return o;
    }
    // Without a RigidBody the collider is static, either a trigger volume or a solid wall.
    SceneObject& box(const std::string& name, Vec3 at, Vec3 size, bool trigger) {
        SceneObject& o = engine.createObject(name);
        o.setPosition(at);
        auto* c = o.addComponent<Collider>();
        c->setBox(size);
        c->setTrigger(trigger);
        o.addComponent<Probe>();
        return o;
    }
    // Both helpers dereference without a check, so rb fits objects made by body, not those made by
    // box.
    static RigidBody& rb(SceneObject& o) { return *o.component<RigidBody>(); }
    static Collider& col(SceneObject& o) { return *o.component<Collider>(); }

    Engine engine;
};

}  // namespace haulroad::test
