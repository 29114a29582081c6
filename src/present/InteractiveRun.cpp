#include "present/InteractiveRun.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "game/GameStartup.h"
#include "platform/engine/UiButton.h"
#include "present/BoundPresses.h"
#include "present/PlayProgram.h"
#include "present/SteppedFrames.h"
#include "present/WindowSession.h"
#include "scenes/InputAxes.h"

namespace haulroad::present {
namespace {

// Frames a second at most where the game sets no target and the display does not wait.
constexpr int kMaxFrameRate = 144;

double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

InteractiveRun::InteractiveRun(WindowSession& window) : window_(window), pump_(window.window(), &input_) {
    // The gamepads' bindings beside the keys'; a damaged file leaves the shipped ones (its
    // problems are the content's, which `haulroad check` lists).
    std::vector<ContentError> problems;
    InputAxes axes = InputAxes::load(game::contentRoot(), problems);
    bindings_ = problems.empty() ? std::move(axes) : InputAxes::defaults();
    input_.setBindings(bindings_);
    window_.bindKeys(pump_, bindings_);
}

void InteractiveRun::bindAction(const std::string& action, const std::function<void()>& run) {
    for (const std::string& key : bindings_.keysOf(action)) {
        // Every name content may use is one of SDL's; a key this SDL lacks does nothing.
        const SDL_Scancode code = SDL_GetScancodeFromName(key.c_str());
        if (code != SDL_SCANCODE_UNKNOWN) bind(code, run);
    }
}

int InteractiveRun::run(std::ostream& err) {
    Engine& engine = window_.engine();
    // Nothing reads the journal of a played session; it keeps the latest entries for a look in a
    // debugger, not the whole evening's.
    engine.journal().setCapacity(kJournalEntries);
    if (std::string why = window_.session().boot(); !why.empty()) {
        err << "haulroad play: " << why << '\n';
        return PlayProgram::kMalformed;
    }
    window_.presenter().setAfterFrame([this] { window_.afterFrame(); });
    SteppedFrames frames(engine);
    const SteppedFrames::Calls calls{[this](bool first) { step(first); }, [this, &err] { runClicks(err); },
                                     [this, &engine, &err] {
                                         window_.presenter().redraw(engine);
                                         runClicks(err);
                                     }};
    double lastFrame = wallSeconds();
    while (!pump_.closed() && !window_.effects().quitAsked()) {
        const double frameStart = wallSeconds();
        const double elapsed = frameStart - lastFrame;
        lastFrame = frameStart;
        pump_.pump();
        window_.presenter().setTouchGesture(pump_.takeTouchGesture());
        if (beforeFrame_) beforeFrame_();
        frames.frame(elapsed, calls);
        // The display's refresh paces the frames where it waits for it; never faster than the
        // game's target frame rate (kMaxFrameRate where it sets none).
        const int target = engine.targetFrameRate() > 0 ? engine.targetFrameRate() : kMaxFrameRate;
        const double spent = wallSeconds() - frameStart;
        if (spent < 1.0 / target)
            std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / target - spent));
    }
    window_.presenter().setAfterFrame({});
    window_.session().services().prefs.flush();
    return PlayProgram::kPassed;
}

void InteractiveRun::step(bool first) {
    Engine& engine = window_.engine();
    int wpx = 0, hpx = 0;
    SDL_GetWindowSize(window_.window().sdlWindow(), &wpx, &hpx);
    WindowPresenter& presenter = window_.presenter();
    // The events read for this shown frame reach its first step; later steps see what is held.
    input_.apply(engine.input(), wpx, hpx);
    if (!first) return;
    // A lost focus presses the pause button; the pad's pause pauses and resumes; Drive by its own
    // button or by the first push of the axis bound to it (the throttle key, the trigger).
    const GamepadInput::Presses pad = pressBoundButtons(input_, presenter);
    // In the menus and dialogs the pad moves a focus between the buttons and presses the focused
    // one; it shows only while the pad is what the player uses.
    if (pad.used) input_.padUsed();
    const bool navigating = input_.padInUse() && PadFocus::navigates(presenter.uiTree());
    presenter.showPadFocus(navigating);
    if (navigating) {
        for (PadDirection d : pad.moves) presenter.padFocus().move(presenter.uiTree(), d);
        if (pad.press && !presenter.pressFocused() && !presenter.padFocus().focused(presenter.uiTree()))
            presenter.padFocus().move(presenter.uiTree(), PadDirection::Down);  // shows where it starts
    }
    presenter.setHeldControls(input_.controls().held());
}

void InteractiveRun::runClicks(std::ostream& err) {
    Engine& engine = window_.engine();
    // The controls as this step showed them, for the presses read before the next.
    input_.placeControls(window_.presenter().uiTree());
    for (const Ref<UiButton>& b : window_.presenter().takeClicks()) {
        if (UiButton* button = b.get()) {
            if (std::string why = engine.clickButton(*button); !why.empty())
                err << "haulroad play: " << why << '\n';
        }
    }
}

}  // namespace haulroad::present
