// Touch and pointer input as the logic reads it each frame. The desktop build and the tests feed it
// through the setters, and every value stays as set until the driver changes it. A driver that
// speaks frame by frame (the scenario runner) queues input instead: the queue is what the next
// frame sees, and the frame after sees nothing unless more was queued.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace haulroad {

enum class TouchPhase {
    Began,       // the finger went down this frame
    Moved,       // it moved since the last frame
    Stationary,  // it is down and did not move
    Ended,       // it was lifted this frame
    Cancelled,   // the system took the touch away (or: no such touch, see Input::touch)
};

/// An axis name turned into a number once, so that a behaviour that reads it every frame looks
/// nothing up. Names are interned for the whole process: a name is the same axis in every engine.
class InputAxis {
  public:
    explicit InputAxis(std::string_view name);
    /// The axis's place in an Input's table of values.
    std::size_t index() const { return index_; }
    /// Whether an InputAxis or a setter has named the axis; then `index` is its place.
    static bool find(std::string_view name, std::size_t& index);
    /// The name interned at `index`; empty for an index no name has.
    static std::string nameOf(std::size_t index);

  private:
    std::size_t index_;
};

struct Touch {
    std::int32_t fingerId = -1;
    TouchPhase phase = TouchPhase::Cancelled;
    Vec2 position;       // screen pixels
    Vec2 deltaPosition;  // pixels moved since the last frame
};

class Input {
  public:
    static constexpr const char* kMouseX = "Mouse X";
    static constexpr const char* kMouseY = "Mouse Y";
    static constexpr const char* kScrollWheel = "Mouse ScrollWheel";

    int touchCount() const { return static_cast<int>(touches_.size()); }
    /// Touch i; out of range, an empty touch (finger -1, phase Cancelled, no movement).
    Touch touch(int i) const;
    const std::vector<Touch>& touches() const { return touches_; }

    /// The axis of that name ("Mouse X", "Mouse Y", "Mouse ScrollWheel"); 0 for a name never set.
    float axis(std::string_view name) const;
    float axis(InputAxis a) const { return a.index() < values_.size() ? values_[a.index()] : 0.0f; }
    /// Every axis that is not 0 now, by name (a recorder writes these down).
    std::vector<std::pair<std::string, float>> nonZeroAxes() const;

    // For the driver (desktop build, scenario runner, tests).
    void setTouches(std::vector<Touch> touches) {
        touches_ = std::move(touches);
        fromQueue_ = false;
    }
    /// A value that is not finite is stored as 0.
    void setAxis(const std::string& name, float value);
    /// No touches, every axis 0.
    void clear();

    /// Adds a touch to what the next frame sees (after the touches queued before it).
    void queueTouch(Touch t) {
        queuedTouches_.push_back(t);
        queued_ = true;
    }
    /// Sets an axis for the next frame; a value that is not finite is queued as 0.
    void queueAxis(const std::string& name, float value);
    /// The player asks to go back (Escape, a phone's back gesture, the browser's back): the next
    /// frame presses what the screen on show binds to back (BackBinding). A window or page calls
    /// this from its event handler; the scenario step `back` queues it as a touch is queued.
    void raiseBack() { backQueued_ = true; }
    /// A back is raised for the next frame.
    bool backQueued() const { return backQueued_; }
    /// This frame's input holds a back (the engine takes it once, after the frame's started hooks).
    bool backThisFrame() const { return back_; }
    /// True when a touch of that finger is already queued for the next frame.
    bool hasQueuedTouch(std::int32_t fingerId) const;
    /// Called by the engine as each frame begins: queued input replaces the current input for this
    /// frame; input that came from the queue is dropped once its frame is over.
    void beginFrame();

  private:
    std::vector<Touch> touches_;
    // By InputAxis index; an axis past the end reads 0.
    std::vector<float> values_;
    std::vector<Touch> queuedTouches_;
    std::vector<float> queuedValues_;
    bool queued_ = false;     // something was queued for the next frame
    bool fromQueue_ = false;  // the current input came from the queue
    bool backQueued_ = false, back_ = false;
};

}  // namespace haulroad
