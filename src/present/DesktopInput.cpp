/*
 * Gathers keyboard, mouse, finger and gamepad events between frames and writes them into the
 * engine's Input in one go. The event methods only record state: held keys, pending pushes, button
 * edges and summed motion. apply() adds up the axes, builds touch 0 from the button edges, then
 * clears what belongs to one frame while held keys and the held button stay. Pushes and the loss
 * of focus are kept apart from this and last until their take methods are called.
 */
#include "present/DesktopInput.h"

#include <algorithm>
#include <utility>

namespace haulroad::present {

namespace {

bool lists(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

bool DesktopInput::feedsAnAxis(const std::string& key) const {
    for (const AxisBinding& a : keyAxes_) {
        if (lists(a.positive, key) || lists(a.negative, key)) return true;
    }
    return false;
}

void DesktopInput::setBindings(const InputAxes& bindings) {
    keyAxes_ = bindings.axes;
    pad_.setBindings(bindings);
}

void DesktopInput::keyChanged(const std::string& key, bool down) {
    if (down) {
        padInUse_ = false;
        // A key's first press (not its repeats while held) may press a button bound to its axis.
        if (!heldKeys_.count(key)) {
            // Each axis is queued once however many keys push it before the next takePresses(), so
            // its button is not pressed twice.
            for (std::string& axis : axesPushedBy(key)) {
                if (std::find(keyPushes_.begin(), keyPushes_.end(), axis) == keyPushes_.end())
                    keyPushes_.push_back(std::move(axis));
            }
        }
        heldKeys_.insert(key);
    } else {
        heldKeys_.erase(key);
    }
}

void DesktopInput::focusLost() {
    releaseAll();
    focusLost_ = true;
}

GamepadInput::Presses DesktopInput::takePresses() {
    GamepadInput::Presses p = pad_.takePresses();
    // An axis pushed by both a pad and a key is listed once, so the button bound to it gets a
    // single press.
    for (std::string& axis : keyPushes_) {
        if (std::find(p.pushed.begin(), p.pushed.end(), axis) == p.pushed.end())
            p.pushed.push_back(std::move(axis));
    }
    keyPushes_.clear();
    return p;
}

bool DesktopInput::takeFocusLost() {
    return std::exchange(focusLost_, false);
}

std::vector<std::string> DesktopInput::axesPushedBy(const std::string& key) const {
    std::vector<std::string> out;
    for (const AxisBinding& a : keyAxes_) {
        // Only positive keys count: a key that drives an axis to -1 pushes nothing here, though
        // feedsAnAxis() is true for it.
        if (lists(a.positive, key)) out.push_back(a.name);
    }
    return out;
}

void DesktopInput::buttonChanged(bool down, float x, float y) {
    pointer_ = {x, y};
    padInUse_ = false;
    // A press on an on-screen control is the control's alone, up to the release.
    if (down && !buttonDown_ && !mouseOnControl_ && controls_.press(OnScreenControls::kMouse, x, y)) {
        mouseOnControl_ = true;
        return;
    }
    if (mouseOnControl_) {
        if (!down) {
            controls_.lift(OnScreenControls::kMouse);
            mouseOnControl_ = false;
        }
        return;
    }
    // Only a change of state makes an edge; a second down without an up between them starts no new
    // touch.
    if (down && !buttonDown_) pressedThisFrame_ = true;
    if (!down && buttonDown_) releasedThisFrame_ = true;
    buttonDown_ = down;
}

void DesktopInput::pointerMoved(float x, float y, float dx, float dy) {
    pointer_ = {x, y};
    padInUse_ = false;
    if (mouseOnControl_) {
        controls_.move(OnScreenControls::kMouse, x, y);
        return;
    }
    // Motion adds up with or without the button, for the mouse axes; the touch's delta grows only
    // during a press, with y turned over because window y runs downwards.
    motionX_ += dx;
    motionY_ += dy;
    if (buttonDown_) {
        touchDelta_ = touchDelta_ + Vec2{dx, -dy};
        movedThisFrame_ = true;
    }
}

void DesktopInput::wheel(float notches) {
    wheel_ += notches;
    padInUse_ = false;
}

bool DesktopInput::finger(std::int64_t id, FingerChange change, float x, float y) {
    padInUse_ = false;
    switch (change) {
        case FingerChange::Down:
            return controls_.press(id, x, y);
        case FingerChange::Move:
            return controls_.move(id, x, y);
        case FingerChange::Up:
        case FingerChange::Cancel:
            return controls_.lift(id);
    }
    return false;
}

void DesktopInput::releaseAll() {
    controls_.releaseAll();
    pad_.releaseAll();
    mouseOnControl_ = false;
    heldKeys_.clear();
    // A press under way is ended, not dropped: the next apply() still tells the game that the
    // touch is over.
    if (buttonDown_) releasedThisFrame_ = true;
    buttonDown_ = false;
}

void DesktopInput::apply(Input& input, int width, int height) {
    // Keys on one side of an axis do not add up: two positive keys held give 1, not 2, and one
    // positive with one negative gives 0.
    auto anyHeld = [this](const std::vector<std::string>& keys) {
        for (const std::string& k : keys) {
            if (heldKeys_.count(k)) return 1.0f;
        }
        return 0.0f;
    };
    std::map<std::string, float, std::less<>> axes;
    for (const AxisBinding& a : keyAxes_) axes[a.name] = anyHeld(a.positive) - anyHeld(a.negative);
    for (const std::string& a : controls_.axes()) axes[a] += controls_.axis(a);
    pad_.addAxes(axes);
    for (const auto& [name, value] : axes) axesFed_.insert(name);
    // Goes through every name ever fed, not just this frame's, because an axis absent from `axes`
    // must be written as 0. The clamp comes after the sum, so a key at 1 and a pad at 0.5 give 1.
    for (const std::string& name : axesFed_) {
        auto it = axes.find(name);
        input.setAxis(name, it == axes.end() ? 0.0f : std::clamp(it->second, -1.0f, 1.0f));
    }
    // Pixels into the reference unit: a window of no width (minimised) moves nothing.
    const float unit = width > 0 ? kDragUnitsAcrossWidth / static_cast<float>(width) : 0.0f;
    // In a window 1280 pixels wide, 640 pixels of motion come to about 25.7 units, which is 90
    // degrees of the orbit camera.
    input.setAxis(Input::kMouseX, motionX_ * unit);
    input.setAxis(Input::kMouseY, -motionY_ * unit);  // up is positive, as on a touch screen
    input.setAxis(Input::kScrollWheel, wheel_ * kWheelPerNotch);

    std::vector<Touch> touches;
    // Turns y over to count from the bottom edge: in a window 720 high, a pointer at y 100 is at
    // 620.
    const Vec2 screen{pointer_.x, static_cast<float>(height) - pointer_.y};
    if (pressedThisFrame_ || buttonDown_ || releasedThisFrame_) {
        Touch t;
        t.fingerId = 0;
        t.position = screen;
        t.deltaPosition = touchDelta_ * unit;
        // A press and release within one frame still shows as a press, then an end next frame.
        if (pressedThisFrame_) {
            t.phase = TouchPhase::Began;
            t.deltaPosition = {};
        } else if (releasedThisFrame_) {
            t.phase = TouchPhase::Ended;
        } else {
            t.phase = movedThisFrame_ ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        touches.push_back(t);
    }
    input.setTouches(std::move(touches));

    // Must be worked out before the flags are cleared. For a click within one frame both flags are
    // set: this frame sends Began, the next finds only the release and sends Ended, and the one
    // after has no touch.
    const bool pendingEnd = pressedThisFrame_ && releasedThisFrame_;
    pressedThisFrame_ = false;
    releasedThisFrame_ = pendingEnd;  // the end of a quick click arrives one frame after its start
    movedThisFrame_ = false;
    touchDelta_ = {};
    motionX_ = motionY_ = wheel_ = 0;
}

}  // namespace haulroad::present
