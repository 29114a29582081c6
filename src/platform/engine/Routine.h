// Resumable routines on C++20 coroutines. A behaviour starts one with startRoutine(); its first step
// runs at once, and each co_await of a wait below suspends it until the frame loop resumes it.
// A routine ends with its object: deactivating or destroying the owner drops it, and it never
// resumes on a dead object.
//
//     Routine Blink() {
//         co_await WaitSeconds{1.5f};   // scaled game time
//         co_await WaitFrame{};         // the next frame's routine phase
//         co_await WaitEndOfFrame{};    // the end of this frame
//         co_await WaitUntil{[&] { return ready; }};
//         co_await Other();             // start another routine and wait until it ends
//     }
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace haulroad {

class Component;
class RoutineScheduler;

using RoutineId = std::uint64_t;

enum class WaitKind { None, Seconds, Frame, EndOfFrame, Until, Routine };

/// The scheduler's record of one running routine.
struct RoutineSlot {
    RoutineId id = 0;
    std::weak_ptr<Component> owner;
    std::coroutine_handle<> handle;
    RoutineScheduler* scheduler = nullptr;
    WaitKind wait = WaitKind::None;
    double remaining = 0;         // seconds left, for WaitKind::Seconds
    std::uint64_t armedAt = 0;    // scheduler phase counter when the wait began
    std::function<bool()> until;  // for WaitKind::Until
    RoutineId awaited = 0;        // for WaitKind::Routine
    bool running = false;
    bool cancelled = false;
    bool done = false;
};

class Routine {
  public:
    struct promise_type {
        RoutineSlot* slot = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }  // the logic never throws
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    Handle release() { return std::exchange(h_, {}); }

    /// co_await on a routine starts it under the same owner and waits until it has ended.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{release()}; }

  private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace haulroad
