/*
 * Steps coroutines through their waits. start() makes a slot and runs the routine's first step;
 * each wait then arms that slot with a kind, and runPhase() resumes it once the wait is met.
 * advanceTime() only lowers the remaining seconds, so it has to run before runDue() for the time
 * to count in that pass. Finished or stopped slots are just marked done, and compact() erases them
 * after a phase, when no step is on the stack.
 */
#include "platform/engine/RoutineScheduler.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TimeDue.h"

namespace haulroad {
namespace {

RoutineSlot& slotOf(Routine::Handle h) {
    return *h.promise().slot;
}
}  // namespace

void Routine::Awaiter::await_suspend(Handle parent) {
    RoutineSlot& p = slotOf(parent);
    auto owner = p.owner.lock();
    RoutineScheduler* s = p.scheduler;
    // The child is started only after the parent's wait is armed, so that a child that ends at
    // once lets the parent go on at the next due phase.
    p.awaited = 0;
    s->arm(p, WaitKind::Routine);
    // Without a usable owner no child starts and awaited stays 0, an id no routine has. The wait
    // then counts as over, and the next runDue() stops the parent for its missing owner.
    if (owner && !owner->isDestroyed()) {
        Routine r(std::exchange(child, {}));
        p.awaited = s->start(*owner, std::move(r));
    }
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    RoutineSlot& s = slotOf(h);
    s.remaining = seconds;
    s.scheduler->arm(s, WaitKind::Seconds);
}
void WaitFrame::await_suspend(Routine::Handle h) const {
    slotOf(h).scheduler->arm(slotOf(h), WaitKind::Frame);
}
void WaitEndOfFrame::await_suspend(Routine::Handle h) const {
    slotOf(h).scheduler->arm(slotOf(h), WaitKind::EndOfFrame);
}
void WaitUntil::await_suspend(Routine::Handle h) const {
    RoutineSlot& s = slotOf(h);
    s.until = condition;
    s.scheduler->arm(s, WaitKind::Until);
}

RoutineScheduler::~RoutineScheduler() {
    // Slots that ended earlier hold a null handle, so no frame is destroyed twice.
    for (auto& s : slots_) {
        if (s->handle) s->handle.destroy();
    }
}

// The phase number recorded here holds a new wait back: armed during phase 7 it gets armedAt 7,
// phase 7 skips it, and phase 8 is the first that can resume it.
void RoutineScheduler::arm(RoutineSlot& slot, WaitKind kind) {
    slot.wait = kind;
    slot.armedAt = phase_;
}

// Returns 0 for an empty routine. Slots are allocated one by one, so a reference to one holds even
// when the first step starts more routines and slots_ grows.
RoutineId RoutineScheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    auto slot = std::make_unique<RoutineSlot>();
    slot->id = nextId_++;
    slot->owner = owner.weak_from_this();
    slot->handle = h;
    slot->scheduler = this;
    // The waits reach their slot through the promise, so this link must exist before the first
    // resume().
    h.promise().slot = slot.get();
    RoutineSlot& ref = *slot;
    slots_.push_back(std::move(slot));
    owner.routineCount_++;
    resume(ref);
    return ref.id;
}

// Runs one step, up to the next wait or the end. The wait is cleared first, and a step that
// suspends without arming stays at None, which no phase resumes.
void RoutineScheduler::resume(RoutineSlot& slot) {
    if (slot.done || slot.running) return;
    slot.wait = WaitKind::None;
    // A step may destroy its own object; the owner stays alive until the step has returned.
    auto keepOwner = slot.owner.lock();
    slot.running = true;
    ++depth_;
    slot.handle.resume();
    --depth_;
    slot.running = false;
    if (slot.handle.done() || slot.cancelled) {
        slot.done = true;
        slot.handle.destroy();
        slot.handle = {};
        if (auto o = slot.owner.lock()) o->routineCount_--;
    }
}

void RoutineScheduler::stop(RoutineId id) {
    RoutineSlot* s = find(id);
    if (!s || s->done) return;
    s->cancelled = true;
    if (s->running) return;  // it is on the stack; resume() ends it when its step returns
    // Marked before the frame goes, so that a destructor of one of its locals that calls stop()
    // again returns early.
    s->done = true;
    s->handle.destroy();
    s->handle = {};
    if (auto o = s->owner.lock()) o->routineCount_--;
}

// stop() marks slots without erasing them, so the index loop stays valid. An expired owner locks
// to null and matches no component.
void RoutineScheduler::stopAllOf(const Component& owner) {
    if (owner.routineCount_ <= 0) return;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        RoutineSlot& s = *slots_[i];
        if (s.done) continue;
        auto o = s.owner.lock();
        if (o.get() == &owner) stop(s.id);
    }
}

RoutineSlot* RoutineScheduler::find(RoutineId id) const {
    for (auto& s : slots_) {
        if (s->id == id) return s.get();
    }
    return nullptr;
}

bool RoutineScheduler::isRunning(RoutineId id) const {
    RoutineSlot* s = find(id);
    return s && !s->done;
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](auto& s) { return !s->done; }));
}

void RoutineScheduler::advanceTime(double scaledSeconds) {
    for (auto& s : slots_) {
        if (!s->done && s->wait == WaitKind::Seconds) s->remaining -= scaledSeconds;
    }
}

void RoutineScheduler::runPhase(bool endOfFrame) {
    std::uint64_t phase = ++phase_;
    std::size_t n = slots_.size();  // routines started during the phase wait for a later one
    for (std::size_t i = 0; i < n; ++i) {
        RoutineSlot& s = *slots_[i];
        if (s.done || s.running || s.armedAt >= phase) continue;
        bool due = false;
        switch (s.wait) {
            case WaitKind::EndOfFrame:
                due = endOfFrame;
                break;
            case WaitKind::Frame:
                due = !endOfFrame;
                break;
            case WaitKind::Seconds:
                due = !endOfFrame && isDue(s.remaining);
                break;
            // Polled once in each runDue() pass; an empty condition counts as met.
            case WaitKind::Until:
                due = !endOfFrame && (!s.until || s.until());
                break;
            case WaitKind::Routine:
                // A child that has ended is either marked done or already erased, and isRunning()
                // is false for both.
                due = !endOfFrame && !isRunning(s.awaited);
                break;
            case WaitKind::None:
                break;
        }
        if (!due) continue;
        auto owner = s.owner.lock();
        // A routine whose object is inactive when its wait comes due is ended, not paused.
        if (!owner || owner->isDestroyed() || !owner->object().activeInHierarchy()) {
            stop(s.id);
            continue;
        }
        resume(s);
    }
    compact();
}

void RoutineScheduler::runDue() {
    runPhase(false);
}
void RoutineScheduler::runEndOfFrame() {
    runPhase(true);
}

void RoutineScheduler::compact() {
    // In a nested phase the outer resume() and runPhase() calls still hold references to slots and
    // indexes into the list.
    if (depth_ > 0) return;
    std::erase_if(slots_, [](auto& s) { return s->done; });
}

}  // namespace haulroad
