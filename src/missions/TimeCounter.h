// The countdown of the timed mode: one tick per second of game time, shown as minutes and seconds;
// at zero it shows the time-up object and closes the level's outcome.
#pragma once

#include <cstdint>
#include <string>

#include "core/Countdown.h"
#include "platform/engine/Ref.h"

namespace haulroad {

class UiText;
template <class T>
class TypeBuilder;

class TimeCounter : public Countdown {
  public:
    static constexpr const char* kTypeName = "TimeCounter";
    static void describe(TypeBuilder<TimeCounter>& t);

    /// Shows the time left as minutes:seconds.
    Ref<UiText> TimerText;
    /// Whole minutes left.
    float Minutes = 0;
    /// Seconds left within the minute, 0 to 59 while running.
    float Seconds = 0;
    /// The time-up object, shown when the time runs out.
    Ref<SceneObject> timeup;
    /// The countdown goes on only while true; "Pause" and the finish clear it.
    bool check = false;

    /// Waits 1 s of game time, then ticks once (CountDown).
    Routine Wait();
    /// One tick: takes a second off and schedules the next tick, or ends the level's time.
    void CountDown();
    /// Starts a new tick chain, a full second before its first tick; leaves check as it is.
    void StartTime();
    /// Sets Minutes and Seconds to 0; it does not end the tick chain.
    void StopTimer();
    /// Takes one from Minutes; nothing in the game calls it.
    void MinusMinute();
    /// Takes one from Seconds; nothing in the game calls it.
    void MinusSeconds();

    /// A tick is pending: the countdown runs unless `check` holds it.
    bool isTicking() const { return pendingTick_ != 0; }

    void setTimeLeft(float minutes, float seconds) override;
    /// Clears `check` and keeps the time that was left to the pending tick, so that a pause costs
    /// the player no unpaused time however often it is tapped.
    void hold() override;
    /// Sets `check` and goes on with the time that was left to the tick when the hold began (a full
    /// second when none was pending), unless the countdown runs (`check` set and a tick pending):
    /// resuming again and again must not hold the clock back.
    void resume() override;
    void stopForGood() override;
    bool isStoppedForGood() const override { return stoppedForGood_; }

    void onStarted() override;
    void onUpdate() override;

  private:
    void dropPendingTick();
    /// Waits `seconds` of game time, then ticks once, unless a newer wait took over.
    Routine tickAfter(double seconds);

    // At most one tick may be pending: a new Wait supersedes every earlier one, so a quick
    // resume after a pause cannot leave two chains counting down side by side.
    RoutineId pendingTick_ = 0;
    std::uint64_t chain_ = 0;  // bumped by every Wait; only the newest one ticks
    double tickDueAt_ = 0;     // the game time of the pending tick
    double heldLeft_ = -1;     // the time to the tick that a hold kept; below 0 when none
    bool reportedNoText_ = false;
    bool stoppedForGood_ = false;
    // The text last built and the values (as bits) it shows.
    std::string shown_;
    std::uint32_t shownMinutes_ = 0, shownSeconds_ = 0;
    bool shownBuilt_ = false, shownSet_ = false;
};

}  // namespace haulroad
