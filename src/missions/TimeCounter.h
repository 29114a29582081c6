// The countdown of the timed mode: one tick per second of game time, shown as minutes and seconds;
// at zero it shows the time-up object and closes the level's outcome.
#pragma once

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

    void onStarted() override;
    void onUpdate() override;

private:
    RoutineId pendingTick_ = 0;  // the one tick chain that may be running
};

}  // namespace haulroad
