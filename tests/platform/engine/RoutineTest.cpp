// Routines and delayed calls on scaled game time.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/engine/Engine.h"

namespace haulroad {
namespace {
using test::hookLog;
using test::Recorder;

// Checks routines and delayed calls on an engine that is stepped by hand. Waiter's routines and
// operations leave text in seen and frame numbers in frames; a test starts or schedules them, runs
// a counted number of frames and compares. The counts rest on a default frame of 1/60 s, so 0.5 s
// is 30 frames.
class Waiter : public Behaviour {
  public:
    static constexpr const char* kTypeName = "Waiter";
    // scheduleCall finds an operation by the name given here; a name that is not listed is logged
    // and not scheduled.
    static void describe(TypeBuilder<Waiter>& t) {
        t.operation("First", &Waiter::First);
        t.operation("Second", &Waiter::Second);
        t.operation("Again", &Waiter::Again);
    }
    std::vector<std::string> seen;
    std::vector<std::int64_t> frames;

    Routine AfterSeconds(float s) {
        seen.push_back("begin");
        co_await WaitSeconds{s};
        seen.push_back("after");
        frames.push_back(engine().frameCount());
    }
    Routine EndOfFrameChain(int left) {
        co_await WaitEndOfFrame{};
        frames.push_back(engine().frameCount());
        // The next link starts during the end-of-frame phase itself, which is the case under test:
        // with left = 3 it must record three successive frames, not one frame three times.
        if (left > 1) startRoutine(EndOfFrameChain(left - 1));
    }
    Routine DestroyOwnObjectThenGoOn() {
        object().destroyNow();
        seen.push_back("after destroy");  // the rest of this step still runs on a live component
        co_await WaitFrame{};
        seen.push_back("never");
    }
    Routine Nested() {
        seen.push_back("outer");
        co_await AfterSeconds(0.5f);
        seen.push_back("outer done");
    }
    void First() { seen.push_back("First"); }
    void Second() { seen.push_back("Second"); }
    void Again() {
        seen.push_back("Again@" + std::to_string(engine().frameCount()));
        // Schedules with no delay while due calls are being run, to show that the new call is not
        // picked up in the same pass.
        scheduleCall("First", 0);
    }
};

class RoutineTest : public ::testing::Test {
  protected:
    RoutineTest() {
        obj = &engine.createObject("w");
        w = obj->addComponent<Waiter>();
        engine.runFrame();  // started
    }
    Engine engine;
    // Both pointers refer to things the engine owns. Tests that destroy the object check the
    // engine's counts or a Ref afterwards, not these.
    SceneObject* obj;
    Waiter* w;
};

TEST_F(RoutineTest, WaitSecondsResumesAfterExactlyThatMuchGameTime) {
    std::int64_t start = engine.frameCount();
    w->startRoutine(w->AfterSeconds(1.0f));
    EXPECT_EQ(w->seen, (std::vector<std::string>{"begin"})) << "the first step runs at once";
    engine.runFrames(59);
    EXPECT_EQ(w->seen.size(), 1u);
    engine.runFrame();
    ASSERT_EQ(w->frames.size(), 1u);
    EXPECT_EQ(w->frames[0], start + 60);
}

TEST_F(RoutineTest, NothingPendingAdvancesAtTimeScaleZero) {
    w->startRoutine(w->AfterSeconds(0.5f));
    w->scheduleCall("First", 0.5f);
    engine.setTimeScale(0);
    engine.runFrames(600);
    EXPECT_EQ(w->seen, (std::vector<std::string>{"begin"}));
    engine.setTimeScale(1);
    // The 600 frames at scale zero added nothing, so the full 0.5 s is still to run: 30 frames.
    engine.runFrames(30);
    EXPECT_EQ(w->seen, (std::vector<std::string>{"begin", "after", "First"}));
}

TEST_F(RoutineTest, RoutineOfDeactivatedObjectNeverResumesEvenWhenReactivated) {
    w->startRoutine(w->AfterSeconds(0.1f));
    obj->setActive(false);
    obj->setActive(true);
    // Five times the 6 frames that 0.1 s takes, so a routine that survived the deactivation would
    // have shown up.
    engine.runFrames(30);
    EXPECT_EQ(w->seen, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, RoutineAndDelayedCallOfDestroyedObjectNeverRun) {
    w->startRoutine(w->AfterSeconds(0.1f));
    w->scheduleCall("First", 0.1f);
    obj->destroy();
    engine.runFrames(30);
    EXPECT_EQ(engine.routines().count(), 0u);
    EXPECT_EQ(engine.delayedCalls().count(), 0u);
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnObjectFinishesItsStepAndEnds) {
    Ref<Waiter> ref(w);
    w->startRoutine(w->DestroyOwnObjectThenGoOn());
    EXPECT_FALSE(ref) << "the object is gone";
    engine.runFrames(3);
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, EndOfFrameWaitStartedAtTheEndOfAFrameWaitsForTheNextOne) {
    std::int64_t start = engine.frameCount();
    w->startRoutine(w->EndOfFrameChain(3));
    engine.runFrames(3);
    EXPECT_EQ(w->frames, (std::vector<std::int64_t>{start + 1, start + 2, start + 3}));
}

TEST_F(RoutineTest, AwaitingANestedRoutineWaitsUntilItEnds) {
    w->startRoutine(w->Nested());
    engine.runFrames(29);
    EXPECT_EQ(w->seen, (std::vector<std::string>{"outer", "begin"}));
    // The inner wait ends at frame 30; the second frame leaves room for the outer routine to go on
    // after it.
    engine.runFrames(2);
    EXPECT_EQ(w->seen, (std::vector<std::string>{"outer", "begin", "after", "outer done"}));
}

TEST_F(RoutineTest, CancelledDelayedCallNeverRunsAndOthersKeepScheduleOrder) {
    w->scheduleCall("Second", 0.5f);
    w->scheduleCall("First", 0.2f);
    w->scheduleCall("First", 0.5f);
    // Removes both pending calls of First, at 0.2 s and 0.5 s. The one scheduled next therefore
    // comes after Second, and a leftover would show as an entry before frame 30 or as a second
    // "First".
    w->cancelCall("First");
    w->scheduleCall("First", 0.5f);
    engine.runFrames(29);
    EXPECT_TRUE(w->seen.empty());
    engine.runFrame();
    EXPECT_EQ(w->seen, (std::vector<std::string>{"Second", "First"})) << "due together: scheduling order";
}

TEST_F(RoutineTest, CallScheduledWhileDueCallsRunWaitsForALaterFrame) {
    w->scheduleCall("Again", 0);
    engine.runFrame();
    std::int64_t f = engine.frameCount();
    EXPECT_EQ(w->seen, (std::vector<std::string>{"Again@" + std::to_string(f)}));
    engine.runFrame();
    EXPECT_EQ(w->seen.back(), "First");
}

TEST_F(RoutineTest, UnknownOperationIsNotScheduled) {
    w->scheduleCall("Missing", 0);
    EXPECT_EQ(engine.delayedCalls().count(), 0u);
    EXPECT_TRUE(engine.journal().contains("log", "Waiter.Missing"));
}

}  // namespace
}  // namespace haulroad
