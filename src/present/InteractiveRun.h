// The game played in real time in the window: the player's keyboard and mouse drive it, the game
// runs in fixed steps of 1/60 s owed by the wall clock (SteppedFrames), shown as often as the
// display refreshes up to the game's target frame rate, and clicks on the scene's buttons run
// between steps. A run that wants more (a key, a check before
// each frame) adds it here before run().
#pragma once

#include <SDL.h>

#include <functional>
#include <iosfwd>
#include <string>

#include "present/DesktopInput.h"
#include "present/EventPump.h"
#include "scenes/InputAxes.h"

namespace haulroad::present {

class WindowSession;

class InteractiveRun {
  public:
    /// Entries a long session keeps in its journal (see Journal::setCapacity).
    static constexpr std::size_t kJournalEntries = 4096;

    explicit InteractiveRun(WindowSession& window);

    /// Runs `action` between frames when `key` goes down.
    void bind(SDL_Scancode key, std::function<void()> action) { pump_.bind(key, std::move(action)); }
    /// Runs `run` between frames when a key that content/input.toml gives the window's `action`
    /// goes down (InputAxes::actionNames()).
    void bindAction(const std::string& action, const std::function<void()>& run);
    /// Runs before every frame, after the window's events are read.
    void setBeforeFrame(std::function<void()> f) { beforeFrame_ = std::move(f); }

    /// Boots the game and plays until the window is closed or the game quits; returns the exit
    /// status (PlayProgram::Exit).
    int run(std::ostream& err);

  private:
    /// The input of one game step (`first`: the first of its shown frame, which takes the presses).
    void step(bool first);
    /// Between steps: the clicks the last step's drawing took.
    void runClicks(std::ostream& err);

    WindowSession& window_;
    InputAxes bindings_;  // the content's keys and pads, read once at the start
    DesktopInput input_;
    EventPump pump_;
    std::function<void()> beforeFrame_;
};

}  // namespace haulroad::present
