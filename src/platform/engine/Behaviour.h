// A behaviour: a component that the frame loop updates, with routines and delayed calls of its own.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"

namespace haulroad {

class Behaviour : public Component {
  public:
    Behaviour() { updatesEachFrame_ = true; }

    /// Starts a routine owned by this behaviour; its first step runs at once.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    /// Runs the registered operation `operation` of this behaviour after `seconds` of game time: on
    /// the first frame whose game time is within kTimeSlack (TimeDue.h) of it, so that a delay of
    /// 0.8 falls due on the frame that reaches 0.8 s whether it was written as 0.8 or 0.8f.
    void scheduleCall(const std::string& operation, double seconds);
    /// Cancels every pending call of `operation` on this behaviour.
    void cancelCall(const std::string& operation);
    bool isCallPending(const std::string& operation) const;

    /// Appends a debug log line to the journal.
    void log(std::string text) const { engine().log(std::move(text)); }

    template <class T>
    T* findObjectOfType() const {
        return engine().findObjectOfType<T>();
    }
};

}  // namespace haulroad
