// Touch and pointer input as the logic reads it each frame. The desktop build and the tests feed it
// through the setters; every value stays as set until the driver changes it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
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
    float axis(const std::string& name) const;

    // For the driver (desktop build, scenario runner, tests).
    void setTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
    /// A value that is not finite is stored as 0.
    void setAxis(const std::string& name, float value);
    /// No touches, every axis 0.
    void clear();

  private:
    std::vector<Touch> touches_;
    std::map<std::string, float> axes_;
};

}  // namespace haulroad
