/*
 * Runs a scenario in a real window, stopping between its steps to press keys, push mouse and
 * finger events, or save screenshots. prepare reads, splits and parses the script and gives back a
 * run only when there are no errors; unrecordable then looks through the parsed steps, and run
 * plays them. In run, the scenario is cut into segments at each window step's afterStep, and one
 * runner takes the segments in turn. Pointer steps go through SDL's event queue and the pump into
 * DesktopInput, which is applied to the engine's input before the next frame.
 */
#include "present/ScriptedRun.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <type_traits>
#include <variant>

#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "app/SimCommand.h"
#include "game/GameStartup.h"
#include "platform/services/InputFile.h"
#include "platform/services/TerminalText.h"
#include "present/DesktopInput.h"
#include "present/EventPump.h"
#include "present/PlayProgram.h"
#include "present/ScriptWithScreenshots.h"
#include "present/WindowSession.h"
#include "scenes/InputAxes.h"

namespace haulroad::present {
namespace {

// Where the script's mouse and fingers are, in window coordinates, for moves and lifts.
struct Pointers {
    // An entry exists only while that finger or the mouse button is down, so its presence is the
    // test for "is down".
    std::map<std::int64_t, SDL_FPoint> down;  // by finger; the mouse as OnScreenControls::kMouse
    SDL_FPoint mouse{0, 0};
};

// Sets `at` to the window point a step aims at and returns an empty string, or returns why there
// is none and leaves `at` alone.
std::string targetOf(const PointerStep& p, WindowSession& window, SDL_FPoint& at) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window.window().sdlWindow(), &w, &h);
    if (w <= 0 || h <= 0) return "the window has no size";
    if (!p.onControl) {
        // The step's x and y are fractions of the window. They are held to the last pixel, since
        // 1.0 of an 800 pixel width would be 800, one past the edge; it becomes 799.
        at = {std::min(p.x * static_cast<float>(w), static_cast<float>(w - 1)),
              std::min(p.y * static_cast<float>(h), static_cast<float>(h - 1))};
        return {};
    }
    // The control as the last frame drew it, in the window's coordinates (the UI's are the
    // drawable's pixels, which differ on a high-density screen).
    const float sx = static_cast<float>(w) / static_cast<float>(std::max(1, window.window().drawableWidth()));
    const float sy =
        static_cast<float>(h) / static_cast<float>(std::max(1, window.window().drawableHeight()));
    const UiTree& tree = window.presenter().uiTree();
    for (const UiElement& e : tree.elements()) {
        // Only a control on the top layer counts, so one covered by a higher layer cannot be hit
        // by a script. The sign of the value tells apart the two controls of one axis, and the
        // first match in the tree's order is taken.
        if (e.kind != UiElement::Kind::Control || !e.interactable || e.layer != tree.topLayer() ||
            e.axis != p.axis || (e.value > 0) != p.positive)
            continue;
        // Aims at the middle of the control. With a window 800 wide and a drawable 1600 wide, sx
        // is 0.5, so a centre at 1000 in the UI is 500 in the window.
        at = {(e.rect.x + e.rect.w / 2) * sx, (e.rect.y + e.rect.h / 2) * sy};
        return {};
    }
    return std::string("no on-screen control that holds ") + p.axis + (p.positive ? "+" : "-") +
           " shows (the controls show while the truck can be driven)";
}

// Pushes the step as the window's own event, marked as the script's.
std::string push(const PointerStep& p, WindowSession& window, Pointers& pointers) {
    // The checks come first, so a step that contradicts what is already down ends with a message
    // and no event is pushed.
    const bool mouse = p.device == PointerStep::Device::Mouse;
    const std::int64_t id = mouse ? OnScreenControls::kMouse : p.finger;
    const bool isDown = pointers.down.count(id) > 0;
    const std::string who = mouse ? std::string("the mouse button") : "finger " + std::to_string(p.finger);
    if (p.action == PointerStep::Action::Down && isDown) return who + " is down already";
    // A mouse may move with its button up, a finger may not. The next line catches the mouse
    // button being lifted when it is not down.
    if (p.action != PointerStep::Action::Down && !isDown && !mouse) return who + " is not down";
    if (p.action == PointerStep::Action::Up && !isDown) return who + " is not down";
    // Starts from the pointer's last place, so a step without a target, such as a lift, happens
    // where the pointer already is.
    SDL_FPoint at = mouse ? pointers.mouse : (isDown ? pointers.down[id] : SDL_FPoint{0, 0});
    const SDL_FPoint from = at;
    if (p.hasTarget) {
        if (std::string why = targetOf(p, window, at); !why.empty()) return why;
    }
    int w = 0, h = 0;
    SDL_Window* win = window.window().sdlWindow();
    SDL_GetWindowSize(win, &w, &h);
    SDL_Event e{};
    if (mouse) {
        if (p.action == PointerStep::Action::Move) {
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = SDL_GetWindowID(win);
            e.motion.which = EventPump::kScriptMouse;
            // A motion event carries the held buttons as a mask, so a move with the button down
            // reads as a drag.
            e.motion.state = isDown ? SDL_BUTTON_LMASK : 0;
            e.motion.x = static_cast<Sint32>(at.x);
            e.motion.y = static_cast<Sint32>(at.y);
            e.motion.xrel = static_cast<Sint32>(at.x - from.x);
            e.motion.yrel = static_cast<Sint32>(at.y - from.y);
        } else {
            e.type = p.action == PointerStep::Action::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = SDL_GetWindowID(win);
            e.button.which = EventPump::kScriptMouse;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = p.action == PointerStep::Action::Down ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<Sint32>(at.x);
            e.button.y = static_cast<Sint32>(at.y);
        }
        // Kept whether or not the button is down: the next move measures its distance from here,
        // and a later press without a target lands here.
        pointers.mouse = at;
    } else {
        e.type = p.action == PointerStep::Action::Down   ? SDL_FINGERDOWN
                 : p.action == PointerStep::Action::Move ? SDL_FINGERMOTION
                                                         : SDL_FINGERUP;
        e.tfinger.touchId = EventPump::kScriptTouch;
        e.tfinger.fingerId = static_cast<SDL_FingerID>(p.finger);
        e.tfinger.windowID = SDL_GetWindowID(win);
        // SDL gives finger positions as fractions of the window, unlike the mouse's pixels: 400 in
        // a window 800 wide is sent as 0.5. The max keeps a window without a size from dividing by
        // zero.
        e.tfinger.x = at.x / static_cast<float>(std::max(1, w));
        e.tfinger.y = at.y / static_cast<float>(std::max(1, h));
        e.tfinger.dx = (at.x - from.x) / static_cast<float>(std::max(1, w));
        e.tfinger.dy = (at.y - from.y) / static_cast<float>(std::max(1, h));
        e.tfinger.pressure = p.action == PointerStep::Action::Up ? 0.0f : 1.0f;
    }
    // The record of what is down changes only past this check, so a refused event does not mark a
    // finger as down or lifted.
    if (SDL_PushEvent(&e) < 0)
        return std::string("the window's event queue refused the step: ") + SDL_GetError();
    if (p.action == PointerStep::Action::Up) {
        pointers.down.erase(id);
    } else if (p.action == PointerStep::Action::Down || isDown) {
        pointers.down[id] = at;
    }
    return {};
}

}  // namespace

// What prepare hands to run. By then `split` holds no errors, `parsed` comes from its scenario
// text, and each window step has its afterStep.
struct ScriptedRun::Script {
    std::string name;
    SplitScript split;
    scenario::ParsedScenario parsed;
};

ScriptedRun::ScriptedRun(std::unique_ptr<Script> script) : script_(std::move(script)) {}
// Defined here because the header only declares Script, and unique_ptr needs the whole type to
// delete it.
ScriptedRun::~ScriptedRun() = default;

// Goes from reading to axes to parsing, and each stage that fails prints its reasons and returns
// null, so the later ones can count on the earlier.
std::unique_ptr<ScriptedRun> ScriptedRun::prepare(const std::string& path, std::ostream& err) {
    auto s = std::make_unique<Script>();
    // `-` reads the script from standard input, as `haulroad sim -` does.
    s->name = path == "-" ? "<stdin>" : path;
    std::string text;
    const std::string why =
        path == "-" ? InputFile::read(std::cin, app::SimCommand::kMaxScriptBytes, "a script", text)
                    : InputFile::read(path, app::SimCommand::kMaxScriptBytes, "a script", text);
    if (!why.empty()) {
        err << printable(s->name) << ": cannot read the script: it " << why << '\n';
        return nullptr;
    }
    // The axes a script may name are the ones the game declares, as for `haulroad sim`.
    std::vector<std::string> axisProblems;
    const std::optional<std::vector<std::string>> axes = app::SimCommand::gameAxes(axisProblems);
    if (!axes) {
        printProblems(err, axisProblems);
        return nullptr;
    }
    s->split = splitScreenshots(text, s->name);
    s->parsed = scenario::parseScenario(s->split.scenarioText, s->name, &*axes);
    // The parser's errors join the splitter's, so one attempt shows both kinds. The splitter's
    // come first, whatever their line numbers.
    for (const scenario::ScenarioError& e : s->parsed.errors) s->split.errors.push_back(e.text);
    if (!s->split.errors.empty()) {
        printProblems(err, s->split.errors);
        return nullptr;
    }
    std::vector<int> lines;
    for (const scenario::Step& step : s->parsed.steps) lines.push_back(step.line);
    placeScreenshots(s->split.screenshots, lines);
    // The constructor is private, which std::make_unique cannot reach, so the object is made with
    // new.
    return std::unique_ptr<ScriptedRun>(new ScriptedRun(std::move(s)));
}

// Walks the steps in order, sorting each into set-up, check or play, and returns at the first that
// does not fit its side of `boot`. Set-up fits only before it, play only after it, checks on both
// sides.
std::string ScriptedRun::unrecordable() const {
    namespace sc = scenario;
    bool booted = false;
    for (const sc::Step& step : script_->parsed.steps) {
        const sc::Action& a = step.action;
        const bool setUp = std::holds_alternative<sc::SetPref>(a) ||
                           std::holds_alternative<sc::DeletePref>(a) ||
                           std::holds_alternative<sc::Network>(a) || std::holds_alternative<sc::Clock>(a) ||
                           std::holds_alternative<sc::Ads>(a);
        // The visit compares the step's type with the list. A step type in none of the three
        // lists, other than Boot, is refused on either side of `boot`, so a new one must be listed
        // here before it can be recorded.
        const bool checks = std::visit(
            [](const auto& s) {
                using T = std::decay_t<decltype(s)>;
                return std::is_same_v<T, sc::JournalClear> || std::is_same_v<T, sc::Dump> ||
                       std::is_same_v<T, sc::ExpectScene> || std::is_same_v<T, sc::ExpectFlag> ||
                       std::is_same_v<T, sc::ExpectText> || std::is_same_v<T, sc::ExpectEnabled> ||
                       std::is_same_v<T, sc::ExpectField> || std::is_same_v<T, sc::ExpectStatic> ||
                       std::is_same_v<T, sc::ExpectPref> || std::is_same_v<T, sc::ExpectTimescale> ||
                       std::is_same_v<T, sc::ExpectSplat> || std::is_same_v<T, sc::ExpectJournal> ||
                       std::is_same_v<T, sc::ExpectButton> || std::is_same_v<T, sc::ExpectOrder> ||
                       std::is_same_v<T, sc::ExpectPosition> || std::is_same_v<T, sc::ExpectNear>;
            },
            a);
        const bool played = std::visit(
            [](const auto& s) {
                using T = std::decay_t<decltype(s)>;
                return std::is_same_v<T, sc::Frames> || std::is_same_v<T, sc::Seconds> ||
                       std::is_same_v<T, sc::UntilScene> || std::is_same_v<T, sc::UntilJournal> ||
                       std::is_same_v<T, sc::UntilLoad> || std::is_same_v<T, sc::Press> ||
                       std::is_same_v<T, sc::Click> || std::is_same_v<T, sc::TouchInput> ||
                       std::is_same_v<T, sc::AxisInput> || std::is_same_v<T, sc::HoldAxes> ||
                       std::is_same_v<T, sc::Back>;
            },
            a);
        std::string why;
        // The first boot passes and turns `booted` on; another one is refused.
        if (std::holds_alternative<sc::Boot>(a)) {
            if (booted) why = "boots a second time";
            booted = true;
        } else if (!booted && !setUp && !checks) {
            why = "comes before `boot`: a record starts from the boot";
        } else if (booted && !played && !checks) {
            why = "changes the game other than as a player does, which a record cannot replay";
        }
        if (!why.empty())
            return script_->name + ":" + std::to_string(step.line) + ": --record: " + sc::formatStep(a) +
                   " " + why;
    }
    return {};
}

int ScriptedRun::run(WindowSession& window, const std::filesystem::path& shots, std::ostream& out,
                     std::ostream& err) {
    const Script& s = *script_;
    Engine& engine = window.engine();
    // A script must not open a browser on the machine that runs it; it says what it would open.
    window.effects().setLinkOpener(
        [&out](const std::string& url) { out << "haulroad play: would open " << url << '\n'; });
    // Keep the window alive while the script runs; the script alone drives the game. A script
    // with input steps of its own gets the player's input path, fed only by those steps.
    const bool pointerSteps = std::any_of(s.split.screenshots.begin(), s.split.screenshots.end(),
                                          [](const ScreenshotStep& w) { return w.pointer.has_value(); });
    DesktopInput input;
    // The pump is given the address of `input`, so `input` is declared first and outlives it.
    // Without pointer steps it gets null.
    EventPump pump(window.window(), pointerSteps ? &input : nullptr, EventPump::Source::Script);
    Pointers pointers;
    // The window's keys as content binds them, for the script's `key NAME`.
    std::vector<ContentError> keyProblems;
    const InputAxes keys = InputAxes::load(game::contentRoot(), keyProblems);
    // One problem in the content's bindings is enough to use the defaults instead of what was
    // loaded.
    window.bindKeys(pump, keyProblems.empty() ? keys : InputAxes::defaults());
    // The order matters: the pump delivers queued events, the controls are placed where the UI
    // tree has them, the held ones go back to the presenter, and only then is the input applied to
    // the engine. Without pointer steps, pumping is all it does.
    auto feed = [&] {
        pump.pump();
        if (!pointerSteps) return;
        WindowPresenter& presenter = window.presenter();
        input.placeControls(presenter.uiTree());
        presenter.setHeldControls(input.controls().held());
        int w = 0, h = 0;
        SDL_GetWindowSize(window.window().sdlWindow(), &w, &h);
        input.apply(engine.input(), w, h);
    };
    // Runs after each frame drawn, so input pumped here reaches the game in the frame that
    // follows.
    window.presenter().setAfterFrame([&feed, &window] {
        feed();
        window.afterFrame();
    });
    window.presenter().setAcceptClicks(false);

    app::ScenarioRunner runner(window.session(), s.name, out);
    const auto& steps = s.parsed.steps;
    // Index of the first scenario step not yet run. With 5 steps and window steps whose afterStep
    // is 2, 2 and 4, the loop runs steps 0 and 1, then none, then 2 and 3, and step 4 is left for
    // the end.
    std::size_t next = 0;
    for (const ScreenshotStep& shot : s.split.screenshots) {
        const auto upto = static_cast<std::size_t>(shot.afterStep);
        if (upto > next) {
            std::vector<scenario::Step> segment(steps.begin() + static_cast<std::ptrdiff_t>(next),
                                                steps.begin() + static_cast<std::ptrdiff_t>(upto));
            const app::RunResult r = runner.run(segment);
            if (!r.ok) {
                err << r.message << '\n';
                return PlayProgram::kFailed;
            }
            next = upto;
        }
        // splitScreenshots fills in just one of key, pointer and path, so these tests tell the
        // three kinds apart. It also refused unknown key names, so the lookup finds a scancode. A
        // key without a binding is only noted in the output; the run goes on.
        if (!shot.key.empty()) {
            // The window's own keys, as a player presses them; the next frame sees what they do.
            if (!pump.press(SDL_GetScancodeFromName(shot.key.c_str())))
                out << s.name << ":" << shot.line << ": the key " << shot.key
                    << " does nothing in the window\n";
            continue;
        }
        if (shot.pointer) {
            if (std::string why = push(*shot.pointer, window, pointers); !why.empty()) {
                err << s.name << ":" << shot.line << ": " << why << '\n';
                return PlayProgram::kFailed;
            }
            // The hook runs only after a frame, so without this call the event would sit in the
            // queue while the next frame ran.
            feed();  // the next frame sees it
            continue;
        }
        if (std::string why = window.presenter().screenshot(engine, ShotFolder(shots), shot.path);
            !why.empty()) {
            err << s.name << ":" << shot.line << ": " << why << '\n';
            return PlayProgram::kFailed;
        }
        out << s.name << ":" << shot.line << ": wrote " << shot.path << '\n';
    }
    // Steps after the last window step, or the whole scenario when there is none. It may be empty.
    std::vector<scenario::Step> rest(steps.begin() + static_cast<std::ptrdiff_t>(next), steps.end());
    const app::RunResult r = runner.run(rest);
    window.presenter().setAfterFrame({});
    // Comes before the result is looked at, so progress is flushed even when this last segment
    // fails.
    window.session().services().prefs.flush();
    if (!r.ok) {
        err << r.message << '\n';
        return PlayProgram::kFailed;
    }
    out << s.name << ": passed, " << steps.size() << " steps, " << engine.frameCount()
        << " frames in the window\n";
    // A window closed during the run gives the failing status even though the steps passed.
    return pump.closed() ? PlayProgram::kFailed : PlayProgram::kPassed;
}

}  // namespace haulroad::present
