// What the gameplay controller and the level's outcome need of the timed mode's countdown. The
// countdown (TimeCounter) lives with the missions, which build on core; core reaches it through
// this, so that the dependency points one way only.
#pragma once

#include "platform/engine/Behaviour.h"

namespace haulroad {

class Countdown : public Behaviour {
  public:
    /// Content, the state dump and `haulroad types` name the countdown by the one behaviour that
    /// implements it: a field of this type reads "TimeCounter reference".
    static constexpr const char* kTypeName = "TimeCounter";

    /// Sets the time left: whole minutes, and seconds within the minute.
    virtual void setTimeLeft(float minutes, float seconds) = 0;
    /// Holds the countdown ("Pause"): no tick comes while it is held, and the time that was left
    /// to the next tick is kept.
    virtual void hold() = 0;
    /// Lets a held countdown go on ("Resume") with the time that was left to its next tick when
    /// the hold began. One that runs keeps its pending tick, and one stopped for good stays as it
    /// is.
    virtual void resume() = 0;
    /// The level is won or lost: the countdown stops where it is and nothing starts it again.
    virtual void stopForGood() = 0;
    /// The time is up, or the level is won or lost.
    virtual bool isStoppedForGood() const = 0;
};

}  // namespace haulroad
