// The countdown: its display, one tick per second of game time down to the time-up, and the
// pause and resume commands of the gameplay controller, however quickly they follow each other.
#include <gtest/gtest.h>

#include "GameplayWorld.h"
#include "frontend/LevelSelection.h"
#include "missions/LevelFailedScript.h"

namespace haulroad {
namespace {

class TimeCounterTest : public test::GameplayScene {
  protected:
    TimeCounterTest() { LevelSelection::DecisionValue = 1; }

    /// Enables the countdown with a limit, as the timed-mode set-up does, and lets it start.
    void start(float minutes, float seconds) {
        engine.runFrame();
        timer->setEnabled(true);
        timer->Minutes = minutes;
        timer->Seconds = seconds;
        engine.runFrame();
    }

    std::string shownTime() const { return timer->TimerText->text(); }
    float secondsLeft() const { return timer->Minutes * 60 + timer->Seconds; }
};

TEST_F(TimeCounterTest, DisplayUsesTheShortestFormOfWholeNumbers) {
    struct Case {
        float minutes, seconds;
        const char* shown;
    };
    const Case cases[] = {{4, 30, "4:30"},   {4, 5, "4:05"}, {3, 0, "3:00"}, {0, 0, "0:00"},
                          {12, 10, "12:10"}, {0, 9, "0:09"}, {5, 59, "5:59"}};
    engine.runFrame();
    timer->setEnabled(true);
    engine.runFrame();
    timer->check = false;  // hold the clock: only the display is under test
    for (const Case& c : cases) {
        timer->Minutes = c.minutes;
        timer->Seconds = c.seconds;
        engine.runFrame();
        EXPECT_EQ(shownTime(), c.shown);
    }
}

TEST_F(TimeCounterTest, CountsDownFromFourThirtyToTheTimeUp) {
    start(4, 30);
    EXPECT_EQ(shownTime(), "4:30");
    EXPECT_TRUE(timer->check);
    engine.runFrames(59);
    EXPECT_EQ(secondsLeft(), 270);
    engine.runFrame();
    EXPECT_EQ(secondsLeft(), 269) << "the first tick comes one second of game time after the start";

    // The display is refreshed in the update phase, before the routines' tick: check mid-second.
    runSeconds(0.5);
    EXPECT_EQ(shownTime(), "4:29");
    runSeconds(20);
    EXPECT_EQ(shownTime(), "4:09");
    runSeconds(1);
    EXPECT_EQ(shownTime(), "4:08");

    runSeconds(4 * 60 + 7);
    EXPECT_EQ(shownTime(), "0:01");
    EXPECT_FALSE(timeUp->activeSelf());
    EXPECT_TRUE(LevelFailedScript::flag);
    runSeconds(1);  // past tick 270 of a 4:30 limit
    EXPECT_EQ(shownTime(), "0:00");
    EXPECT_TRUE(timeUp->activeSelf());
    EXPECT_FALSE(LevelFailedScript::flag) << "the time-up closes the outcome";

    runSeconds(5);
    EXPECT_EQ(shownTime(), "0:00");
    EXPECT_EQ(timer->Minutes, 0);
    EXPECT_EQ(timer->Seconds, 0);
}

TEST_F(TimeCounterTest, NoTickWhileGameTimeStands) {
    start(3, 0);
    engine.setTimeScale(0);
    engine.runFrames(600);
    EXPECT_EQ(secondsLeft(), 180);
    engine.setTimeScale(1);
    runSeconds(1);
    EXPECT_EQ(secondsLeft(), 179);
}

// A pause holds the clock at once and for as long as it lasts; the resume goes on with the time
// that was left to the next tick, so the unpaused time between two ticks is always one second.
TEST_F(TimeCounterTest, APauseHoldsTheClockAndCostsNoUnpausedTime) {
    struct Case {
        double playedBefore, paused;
        int framesToTheNextTick;  // after the resume
    };
    const Case cases[] = {
        {2.5, 10, 30},  // half a second into a second
        {0.5, 0.2, 30}, {0.9, 3, 6},
        {2.0, 1, 60},  // paused on the frame of a tick: the next one is a full second away
        {0.1, 0.0, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("paused after " + std::to_string(c.playedBefore) + " s for " + std::to_string(c.paused) +
                     " s");
        start(3, 0);
        timer->StartTime();  // a fresh chain for each case: its first tick 1 s from here
        runSeconds(c.playedBefore);
        const float before = secondsLeft();
        controller->GenericFuntctionGameController("Pause");
        EXPECT_FALSE(timer->check);
        runSeconds(c.paused);
        EXPECT_EQ(secondsLeft(), before) << "held while paused";
        controller->GenericFuntctionGameController("Resume");
        engine.runFrames(c.framesToTheNextTick - 1);
        EXPECT_EQ(secondsLeft(), before) << "just before the next tick";
        engine.runFrame();
        EXPECT_EQ(secondsLeft(), before - 1) << "at the next tick";
        engine.runFrames(59);
        EXPECT_EQ(secondsLeft(), before - 1);
        engine.runFrame();
        EXPECT_EQ(secondsLeft(), before - 2) << "then one per second";
    }
}

// Pause and at once resume, a frame apart, every half second of play: the clock still loses the
// time played (no more than a frame per pause goes missing).
TEST_F(TimeCounterTest, TappingPauseAndResumeCannotHoldTheClock) {
    start(3, 0);
    for (int i = 0; i < 40; ++i) {
        runSeconds(0.5);
        controller->GenericFuntctionGameController("Pause");
        engine.runFrame();
        controller->GenericFuntctionGameController("Resume");
    }
    EXPECT_LE(secondsLeft(), 180 - 18) << "20 s of play";
    EXPECT_GE(secondsLeft(), 180 - 20) << "the paused frames are not counted";
}

TEST_F(TimeCounterTest, RepeatedQuickPausesNeverMultiplyTheChain) {
    start(3, 0);
    for (int i = 0; i < 5; ++i) {
        runSeconds(0.1);
        controller->GenericFuntctionGameController("Pause");
        runSeconds(0.1);
        controller->GenericFuntctionGameController("Resume");
    }
    const float before = secondsLeft();
    runSeconds(10);
    EXPECT_EQ(secondsLeft(), before - 10);
}

TEST_F(TimeCounterTest, ResumingWhileTheClockRunsCannotHoldIt) {
    start(3, 0);
    for (int i = 0; i < 20; ++i) {
        runSeconds(0.5);
        controller->GenericFuntctionGameController("Resume");
    }
    EXPECT_EQ(secondsLeft(), 170) << "the pending tick is kept, so the clock goes on";
}

TEST_F(TimeCounterTest, ResumeAfterTheTimeUpLeavesTheCountdownAtZero) {
    start(0, 2);
    runSeconds(2);
    ASSERT_TRUE(timeUp->activeSelf());
    for (const char* step : {"Resume", "Pause", "Resume"}) {
        controller->GenericFuntctionGameController(step);
        runSeconds(2);
        EXPECT_EQ(shownTime(), "0:00") << "after " << step;
    }
    timer->check = true;  // as a binding or the scenario runner might
    timer->StartTime();
    runSeconds(2);
    EXPECT_EQ(shownTime(), "0:00");
    EXPECT_EQ(timer->Minutes, 0);
    EXPECT_EQ(timer->Seconds, 0);
}

TEST_F(TimeCounterTest, WithoutTextOrTimeUpObjectTheCountdownStillEnds) {
    timer->TimerText.reset();
    timer->timeup.reset();
    start(0, 2);
    runSeconds(3);
    EXPECT_EQ(secondsLeft(), 0);
    EXPECT_FALSE(LevelFailedScript::flag);
    EXPECT_EQ(countOf("log", "TimerText is missing"), 1) << "said once, not every frame";
    EXPECT_EQ(countOf("log", "timeup is missing"), 1);
}

}  // namespace
}  // namespace haulroad
