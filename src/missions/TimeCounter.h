// The countdown of the timed mode: one tick per second of game time, shown as minutes and seconds;
// at zero it shows the time-up object and closes the level's outcome.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

class UiText;
template <class T>
class TypeBuilder;

class TimeCounter : public Behaviour {
  public:
    static constexpr const char* kTypeName = "TimeCounter";
    static void describe(TypeBuilder<TimeCounter>& t);

    Ref<UiText> TimerText;
    float Minutes = 0;
    float Seconds = 0;
    Ref<SceneObject> timeup;
    bool check = false;

    Routine Wait();
    void CountDown();
    void StartTime();
    void StopTimer();
    void MinusMinute();
    void MinusSeconds();

    /// A tick is pending: the countdown runs unless `check` holds it.
    bool isTicking() const { return pendingTick_ != 0; }
    /// The level is won: the countdown stops where it is and nothing starts it again.
    void stopForGood();
    /// The time is up or the level is won.
    bool isStoppedForGood() const { return stoppedForGood_; }

    void onStarted() override;
    void onUpdate() override;

  private:
    void dropPendingTick();

    // At most one tick may be pending: a new Wait supersedes every earlier one, so a quick
    // resume after a pause cannot leave two chains counting down side by side.
    RoutineId pendingTick_ = 0;
    std::uint64_t chain_ = 0;  // bumped by every Wait; only the newest one ticks
    bool reportedNoText_ = false;
    bool stoppedForGood_ = false;
    // The text last built and the values (as bits) it shows.
    std::string shown_;
    std::uint32_t shownMinutes_ = 0, shownSeconds_ = 0;
    bool shownBuilt_ = false, shownSet_ = false;
};

}  // namespace haulroad
