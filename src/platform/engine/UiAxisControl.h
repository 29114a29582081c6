// An on-screen control that holds an input axis while a finger (or the mouse button) is on it: the
// pedals and steering of a phone game. Headless runs ignore it; the window and the browser place it
// with its UiRect, draw it with its UiImage and, while it is held, feed `value` into `axis`, beside
// what the keys and the gamepad feed there.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

class UiAxisControl : public Component {
  public:
    static constexpr const char* kTypeName = "UiAxisControl";
    static void describe(TypeBuilder<UiAxisControl>& t);

    /// The input axis it holds, one that content/input.toml declares ("Vertical", "Horizontal").
    std::string axis;
    /// What it holds the axis at while pressed: 1 the throttle or steering right, -1 the brake or
    /// steering left.
    float value = 1;
};

}  // namespace haulroad
