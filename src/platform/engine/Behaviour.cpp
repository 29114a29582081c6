/*
 * Hands routines and delayed calls to the engine's schedulers with this behaviour as their owner.
 */
#include "platform/engine/Behaviour.h"

#include "platform/engine/TypeInfo.h"

namespace haulroad {

RoutineId Behaviour::startRoutine(Routine routine) {
    // Only the object's activity counts, not the enabled flag. The 0 returned on refusal is what
    // TimeCounter reads as no pending tick.
    if (isDestroyed() || !object().activeInHierarchy()) {
        log("A routine of " + type().name + " on '" + object().name() +
            "' was not started: its object is inactive.");
        return 0;
    }
    return engine().routines().start(*this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineId id) {
    engine().routines().stop(id);
}
void Behaviour::stopAllRoutines() {
    engine().routines().stopAllOf(*this);
}

void Behaviour::scheduleCall(const std::string& operation, double seconds) {
    // Calls go by name, so the operation must be registered in describe(); an unknown one is
    // dropped now, not when due.
    if (!type().operation(operation)) {
        log("Delayed call of unknown operation " + type().name + "." + operation + " is ignored.");
        return;
    }
    engine().delayedCalls().schedule(*this, operation, seconds);
}

void Behaviour::cancelCall(const std::string& operation) {
    engine().delayedCalls().cancel(*this, operation);
}

bool Behaviour::isCallPending(const std::string& operation) const {
    return engine().delayedCalls().isPending(*this, operation);
}

}  // namespace haulroad
