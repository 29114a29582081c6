// The window's events between two frames: each goes to the UI first, then (when the run takes the
// player's input) to the keyboard-and-mouse state the engine reads. Keys the pump does not use
// itself go to the bindings a run adds, so a new key is one line in the run that wants it.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>

namespace haulroad::present {

class DesktopInput;
class DesktopWindow;

class EventPump {
  public:
    /// `input` null: nothing reaches the game (a scripted run), the window only stays alive.
    EventPump(DesktopWindow& window, DesktopInput* input) : window_(window), input_(input) {}

    /// Runs `action` when `key` goes down (not on the key's repeats).
    void bind(SDL_Scancode key, std::function<void()> action) { bindings_[key] = std::move(action); }
    /// Runs when the window loses the keyboard's focus (held keys are released first).
    void onFocusLost(std::function<void()> f) { focusLost_ = std::move(f); }
    /// Runs when a throttle key (up, W) goes down and reaches the game.
    void onThrottlePressed(std::function<void()> f) { throttlePressed_ = std::move(f); }

    /// Reads every pending event.
    void pump();
    /// The window was closed.
    bool closed() const { return closed_; }

  private:
    void key(const SDL_KeyboardEvent& e, bool uiOwns);
    void mouse(const SDL_Event& e, bool uiOwns);

    DesktopWindow& window_;
    DesktopInput* input_;
    std::map<SDL_Scancode, std::function<void()>> bindings_;
    std::function<void()> focusLost_, throttlePressed_;
    bool closed_ = false;
};

}  // namespace haulroad::present
