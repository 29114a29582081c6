// The frame order as a behaviour sees it: every hook of a frame in its place (fixed update, update,
// routines, late update, the UI pass, end-of-frame waits), no update before the start, a disabled
// collider keeping no overlap, and a destroyed object unreachable afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {
namespace {
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string>& hooks() {
    static std::vector<std::string> log;
    return log;
}

// Notes "<object>.<hook>" for every hook, and its routine's and delayed call's steps.
class HookRecorder : public Behaviour {
  public:
    static constexpr const char* kTypeName = "HookRecorder";
    static void describe(TypeBuilder<HookRecorder>& t) { t.operation("Called", &HookRecorder::Called); }

    void Called() { note("delayedCall"); }
    Routine FrameSteps() {
        co_await WaitFrame{};
        note("routine");
        co_await WaitEndOfFrame{};
        note("endOfFrame");
    }

    void onCreated() override { note("created"); }
    void onEnabled() override { note("enabled"); }
    void onDisabled() override { note("disabled"); }
    void onStarted() override { note("started"); }
    void onFixedUpdate() override { note("fixedUpdate"); }
    void onUpdate() override { note("update"); }
    void onLateUpdate() override { note("lateUpdate"); }
    void onImmediateUi() override { note("ui"); }
    void onTriggerEntered(Collider& other) override { note("entered(" + other.object().name() + ")"); }
    void onTriggerExited(Collider& other) override { note("exited(" + other.object().name() + ")"); }
    void onCollisionBegan(Collider& other) override { note("collided(" + other.object().name() + ")"); }
    void onDestroyed() override { note("destroyed"); }

  private:
    void note(const std::string& hook) { hooks().push_back(object().name() + "." + hook); }
};

// Activates another object from its update, as a behaviour opening a panel does.
class Activator : public Behaviour {
  public:
    static constexpr const char* kTypeName = "Activator";
    static void describe(TypeBuilder<Activator>&) {}
    SceneObject* target = nullptr;
    void onUpdate() override {
        if (target) target->setActive(true);
        target = nullptr;
    }
};

// Notes, from its own destroyed hook, whether its reference still reaches the watched object.
class RefWatcher : public Behaviour {
  public:
    static constexpr const char* kTypeName = "RefWatcher";
    static void describe(TypeBuilder<RefWatcher>&) {}
    Ref<SceneObject> watched;
    void onDestroyed() override {
        hooks().push_back(object().name() + (watched ? ".destroyed, reaches " + watched->name()
                                                     : ".destroyed, reaches nothing"));
    }
};

class FrameOrderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TypeRegistry::global().add<HookRecorder>();
        TypeRegistry::global().add<RefWatcher>();
        hooks().clear();
    }
    /// The hooks of one frame.
    std::vector<std::string> frame() {
        hooks().clear();
        engine.runFrame();
        return hooks();
    }
    Engine engine;
};

TEST_F(FrameOrderTest, EveryHookOfAFrameRunsInItsPhase) {
    auto* a = engine.createObject("a").addComponent<HookRecorder>();
    engine.createObject("b").addComponent<HookRecorder>();
    EXPECT_THAT(hooks(), ElementsAre("a.created", "a.enabled", "b.created", "b.enabled"));
    EXPECT_THAT(frame(), ElementsAre("a.started", "b.started",          // starts, all first
                                     "a.fixedUpdate", "b.fixedUpdate",  // one 1/60 s step
                                     "a.update", "b.update",            //
                                     "a.lateUpdate", "b.lateUpdate",    //
                                     "a.ui", "b.ui"));                  // the UI pass last

    // A routine and a delayed call of a: the routine's next-frame step and the call run between
    // update and late update, its end-of-frame step after the UI pass.
    a->startRoutine(a->FrameSteps());
    a->scheduleCall("Called", 0);
    EXPECT_THAT(frame(),
                ElementsAre("a.fixedUpdate", "b.fixedUpdate", "a.update", "b.update", "a.routine",
                            "a.delayedCall", "a.lateUpdate", "b.lateUpdate", "a.ui", "b.ui", "a.endOfFrame"));
    EXPECT_THAT(frame(), ElementsAre("a.fixedUpdate", "b.fixedUpdate", "a.update", "b.update", "a.lateUpdate",
                                     "b.lateUpdate", "a.ui", "b.ui"))
        << "each steps once";
}

TEST_F(FrameOrderTest, ABehaviourEnabledDuringUpdateStartsBeforeItsFirstUpdate) {
    auto* activator = engine.createObject("activator").addComponent<Activator>();
    SceneObject& late = engine.createObject("late");
    late.setActive(false);
    late.addComponent<HookRecorder>();
    engine.runFrame();
    activator->target = &late;

    // Enabled by the update phase: no update, late update or UI hook of this frame may reach it.
    EXPECT_THAT(frame(), ElementsAre("late.created", "late.enabled"));
    EXPECT_THAT(frame(),
                ElementsAre("late.started", "late.fixedUpdate", "late.update", "late.lateUpdate", "late.ui"));
}

TEST_F(FrameOrderTest, DisabledHooksStopAndResumeWithoutASecondStart) {
    auto* r = engine.createObject("r").addComponent<HookRecorder>();
    engine.runFrame();
    r->setEnabled(false);
    EXPECT_THAT(hooks(), testing::Contains("r.disabled"));
    EXPECT_THAT(frame(), IsEmpty());
    r->setEnabled(true);
    EXPECT_THAT(frame(), ElementsAre("r.fixedUpdate", "r.update", "r.lateUpdate", "r.ui"));
}

TEST_F(FrameOrderTest, ADisabledColliderKeepsNoOverlap) {
    SceneObject& truck = engine.createObject("truck");
    truck.addComponent<RigidBody>()->setKinematic(true);
    auto* truckCollider = truck.addComponent<Collider>();
    truckCollider->setBox({1, 1, 1});
    truck.addComponent<HookRecorder>();
    SceneObject& stand = engine.createObject("stand");
    auto* volume = stand.addComponent<Collider>();
    volume->setBox({2, 1, 2});
    volume->setTrigger(true);
    engine.runFrame();
    ASSERT_THAT(hooks(), testing::Contains("truck.entered(stand)"));

    // Switched off inside the volume and moved out: its overlap ended with it, silently.
    truckCollider->setEnabled(false);
    engine.runFrame();
    truck.setPosition({10, 0, 0});
    engine.runFrame();
    truckCollider->setEnabled(true);
    std::vector<std::string> steps;
    for (int i = 0; i < 3; ++i) {
        for (const auto& h : frame()) {
            if (h.find("(") != std::string::npos) steps.push_back(h);
        }
    }
    EXPECT_THAT(steps, IsEmpty()) << "no exit for an overlap that ended with the collider";

    truck.setPosition({0, 0, 0});
    EXPECT_THAT(frame(), testing::Contains("truck.entered(stand)")) << "a new overlap enters again";
}

TEST_F(FrameOrderTest, ADestroyedObjectIsUnreachableOnceTheFrameEnds) {
    SceneObject& parent = engine.createObject("parent");
    SceneObject& child = engine.createObject("child", &parent);
    auto* recorder = child.addComponent<HookRecorder>();
    // The parent's own destroyed hook runs after its children's, while they are still in memory.
    parent.addComponent<RefWatcher>()->watched.reset(&child);
    engine.runFrame();
    Ref<SceneObject> childRef(&child);
    Ref<HookRecorder> recorderRef(recorder);

    parent.destroy();
    EXPECT_EQ(childRef.get(), &child) << "marked objects live until the end of the frame";
    EXPECT_THAT(frame(),
                ElementsAre("child.fixedUpdate", "child.update", "child.lateUpdate", "child.ui",
                            "child.disabled", "child.destroyed", "parent.destroyed, reaches nothing"));
    EXPECT_EQ(childRef.get(), nullptr);
    EXPECT_EQ(recorderRef.get(), nullptr);
    EXPECT_EQ(engine.findByName("child"), nullptr);
    EXPECT_EQ(engine.findObjectOfType<HookRecorder>(true), nullptr);
    EXPECT_THAT(frame(), IsEmpty()) << "no hook after destroyed";
}

}  // namespace
}  // namespace haulroad
