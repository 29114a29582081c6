// Owns every running routine and resumes each at the phase of the frame its wait asks for.
// A wait that begins during a phase is never resumed by that same phase: a routine that waits for
// the end of the frame while end-of-frame waits are being resumed waits for the next frame's end.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Routine.h"

namespace haulroad {

class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Starts the routine under `owner` and runs its first step at once.
    RoutineId start(Component& owner, Routine routine);
    void stop(RoutineId id);
    /// Ends every routine of this owner (it was deactivated or destroyed).
    void stopAllOf(const Component& owner);
    bool isRunning(RoutineId id) const;
    std::size_t count() const;

    /// Counts scaled game time down for every seconds wait.
    void advanceTime(double scaledSeconds);
    /// Resumes routines waiting for seconds, a frame, a condition or another routine.
    void runDue();
    /// Resumes routines waiting for the end of the frame.
    void runEndOfFrame();

    // Used by the waits in Routine.h.
    void arm(RoutineSlot& slot, WaitKind kind);

  private:
    void resume(RoutineSlot& slot);
    void runPhase(bool endOfFrame);
    void compact();
    RoutineSlot* find(RoutineId id) const;

    std::vector<std::unique_ptr<RoutineSlot>> slots_;
    RoutineId nextId_ = 1;
    std::uint64_t phase_ = 1;
    int depth_ = 0;  // nested resumes on the stack; slots are only erased at depth 0
};

}  // namespace haulroad
