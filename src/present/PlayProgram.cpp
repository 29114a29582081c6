#include "present/PlayProgram.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "app/GameSession.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "app/SimCommand.h"
#include "app/TerminalText.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/UiButton.h"
#include "platform/services/SettingsError.h"
#include "present/AudioOutput.h"
#include "present/CatalogueFiles.h"
#include "present/DesktopEffects.h"
#include "present/DesktopInput.h"
#include "present/DesktopWindow.h"
#include "present/ScriptWithScreenshots.h"
#include "present/WindowPresenter.h"
#include "present/WorldSoundPlayer.h"
#include "present/WorldSounds.h"
#include "scenes/ContentLoader.h"

namespace haulroad::present {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kMaxDelta = 0.1;

double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream buf;
    buf << f.rdbuf();
    text = buf.str();
    return true;
}

// Escape asks the gameplay scene to pause, as its pause button does; other scenes have no pause.
void pauseGame(Engine& engine) {
    bool done = false;
    engine.forEachObject([&](SceneObject& o) {
        if (done || !o.activeInHierarchy()) return;
        if (Component* c = o.componentNamed("GameController"); c && c->isActiveAndEnabled()) {
            const std::string why = c->type().invoke(*c, "GenericFuntctionGameController", Value("Pause"));
            if (!why.empty()) engine.log("Escape could not pause: " + why);
            done = true;
        }
    });
}

std::optional<DesktopInput::Key> keyOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_W:
            return DesktopInput::Key::Up;
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_S:
            return DesktopInput::Key::Down;
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_A:
            return DesktopInput::Key::Left;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_D:
            return DesktopInput::Key::Right;
        default:
            return std::nullopt;
    }
}

}  // namespace

bool parseWindowSize(const std::string& text, int& width, int& height, std::string& error) {
    const std::size_t x = text.find('x');
    auto number = [](const std::string& s, int& out) {
        if (s.empty() || s.size() > 5) return false;
        for (char c : s) {
            if (c < '0' || c > '9') return false;
        }
        out = std::stoi(s);
        return out >= 160 && out <= 7680;
    };
    int w = 0, h = 0;
    if (x == std::string::npos || !number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) {
        error =
            "--size takes WIDTHxHEIGHT in pixels, each from 160 to 7680 (e.g. 1280x720), not '" + text + "'";
        return false;
    }
    width = w;
    height = h;
    return true;
}

int PlayProgram::run(std::ostream& out, std::ostream& err) {
    // Everything that could keep the run from starting is checked before a window opens.
    SplitScript split;
    scenario::ParsedScenario parsed;
    const std::string scriptName = options_.script.value_or("");
    if (options_.script) {
        std::string text;
        if (!readFile(*options_.script, text)) {
            err << *options_.script << ": cannot read the script (no such file, or not readable)\n";
            return kMalformed;
        }
        split = splitScreenshots(text, scriptName);
        parsed = scenario::parseScenario(split.scenarioText, scriptName);
        for (const scenario::ScenarioError& e : parsed.errors) split.errors.push_back(e.text);
        if (!split.errors.empty()) {
            app::printProblems(err, split.errors);
            return kMalformed;
        }
        std::vector<int> lines;
        for (const scenario::Step& s : parsed.steps) lines.push_back(s.line);
        placeScreenshots(split.screenshots, lines);
    }

    Settings settings;
    try {
        settings = Settings::load(options_.settings);
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return kMalformed;
    }
    const std::filesystem::path prefsPath = options_.prefs.value_or(PrefsStore::defaultPath());
    std::error_code ec;
    std::filesystem::create_directories(prefsPath.parent_path(), ec);

    app::GameSession session(std::move(settings), prefsPath);
    Engine& engine = session.engine();
    for (const JournalEntry& e : engine.journal().entries()) {
        if (e.kind == "log") err << "haulroad: " << app::printable(e.text) << '\n';
    }
    if (std::vector<std::string> problems = app::SimCommand::gameScenes()(engine); !problems.empty()) {
        app::printProblems(err, problems);
        return kMalformed;
    }

    DesktopWindow window;
    WindowOptions wo;
    wo.width = options_.width;
    wo.height = options_.height;
    wo.fullscreen = options_.fullscreen;
    wo.vsync = !options_.script;  // a script runs its frames as fast as they draw
    if (std::string why = window.open(wo); !why.empty()) {
        err << "haulroad play: " << why << '\n';
        return kNoWindow;
    }
    auto owned = std::make_unique<WindowPresenter>(window);
    WindowPresenter& presenter = *owned;
    if (std::string why = engine.setPresentation(std::move(owned)); !why.empty()) {
        err << "haulroad play: " << why << '\n';
        return kNoWindow;
    }
    // The backend draws with the window's context: it stops before the window closes.
    struct StopBeforeWindowCloses {
        Engine& engine;
        ~StopBeforeWindowCloses() { engine.setPresentation(nullptr); }
    } stopGuard{engine};
    {
        const std::filesystem::path root = defaultContentRoot();
        CatalogueFiles textures = readCatalogueFiles(root, root / "content" / "assets.toml", "textures");
        if (!textures.error.empty()) err << "haulroad play: " << textures.error << '\n';
        presenter.setTextureFiles(std::move(textures.files));
        std::vector<std::string> lookProblems;
        presenter.setWorldLook(WorldLook::read(root / "content" / "world.toml", lookProblems));
        for (const std::string& p : lookProblems) err << "haulroad play: " << p << '\n';
    }
    if (options_.verbose) err << "haulroad play: drawing with " << window.glRenderer() << '\n';

    AudioOutput audio;
    if (std::string why = audio.open(); !why.empty()) {
        err << "haulroad play: playing without sound (" << why << ")\n";
    } else {
        const std::filesystem::path root = defaultContentRoot();
        if (std::string why2 = audio.readCatalogue(root, root / "content" / "assets.toml"); !why2.empty())
            err << "haulroad play: " << why2 << '\n';
    }
    // The world's sounds are the window's own: played from the game's state, never journalled.
    WorldSoundPlayer worldPlayer;
    std::optional<WorldSounds> worldSounds;
    if (audio.isOpen()) {
        const std::filesystem::path root = defaultContentRoot();
        std::vector<std::string> soundProblems;
        worldSounds.emplace(worldPlayer,
                            WorldSoundBank::read(root / "content" / "world.toml", root, soundProblems));
        for (const std::string& p : soundProblems) err << "haulroad play: " << p << '\n';
    }
    DesktopEffects effects(engine.journal(), session.services(), session.simulated().android,
                           presenter.overlays(), &audio);
    if (options_.script) {
        // A script must not open a browser on the machine that runs it; it says what it would open.
        effects.setLinkOpener([&out](const std::string& url) {
            out << "haulroad play: would open " << app::printable(url) << '\n';
        });
    }

    bool closed = false;
    presenter.setAfterFrame([&] {
        if (options_.script) {
            // Keep the window alive while the script runs; the script alone drives the game.
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                window.uiTakesEvent(ev);
                if (ev.type == SDL_QUIT) closed = true;
            }
        }
        effects.poll(engine.unscaledTime());
        if (worldSounds) worldSounds->update(engine.gameState(), engine.time());
    });

    if (options_.script) {
        presenter.setAcceptClicks(false);
        app::ScenarioRunner runner(session, scriptName, out);
        std::size_t next = 0;
        for (const ScreenshotStep& shot : split.screenshots) {
            const auto upto = static_cast<std::size_t>(shot.afterStep);
            if (upto > next) {
                std::vector<scenario::Step> segment(parsed.steps.begin() + static_cast<std::ptrdiff_t>(next),
                                                    parsed.steps.begin() + static_cast<std::ptrdiff_t>(upto));
                const app::RunResult r = runner.run(segment);
                if (!r.ok) {
                    err << app::printable(r.message) << '\n';
                    return kFailed;
                }
                next = upto;
            }
            if (std::string why = presenter.screenshot(engine, ShotFolder(options_.shots), shot.path);
                !why.empty()) {
                err << app::printable(scriptName + ":" + std::to_string(shot.line) + ": " + why) << '\n';
                return kFailed;
            }
            out << scriptName << ":" << shot.line << ": wrote " << shot.path << '\n';
        }
        std::vector<scenario::Step> rest(parsed.steps.begin() + static_cast<std::ptrdiff_t>(next),
                                         parsed.steps.end());
        const app::RunResult r = runner.run(rest);
        session.services().prefs.flush();
        if (!r.ok) {
            err << app::printable(r.message) << '\n';
            return kFailed;
        }
        out << scriptName << ": passed, " << parsed.steps.size() << " steps, " << engine.frameCount()
            << " frames in the window\n";
        return closed ? kFailed : kPassed;
    }

    if (std::string why = session.boot(); !why.empty()) {
        err << "haulroad play: " << why << '\n';
        return kMalformed;
    }
    DesktopInput input;
    bool running = true;
    double lastFrame = wallSeconds();
    while (running) {
        const double frameStart = wallSeconds();
        // Real time drives the game; a stall (a dragged window, a breakpoint) counts as one long
        // frame of at most kMaxDelta, so the truck does not jump through a wall afterwards.
        const double delta = std::min(frameStart - lastFrame, kMaxDelta);
        lastFrame = frameStart;
        bool escape = false;
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_QUIT) running = false;
            if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input.releaseAll();
                presenter.pressRole("pause");  // a level pauses as its pause button would
            }
            const bool uiOwns = window.uiTakesEvent(ev);
            switch (ev.type) {
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    const bool down = ev.type == SDL_KEYDOWN;
                    if (down && ev.key.repeat == 0 && ev.key.keysym.scancode == SDL_SCANCODE_ESCAPE)
                        escape = true;
                    if (down && ev.key.repeat == 0 && ev.key.keysym.scancode == SDL_SCANCODE_F3)
                        presenter.toggleDebugOverlay();
                    // Releases always count, so a key let go over a panel does not stick.
                    if (auto k = keyOf(ev.key.keysym.scancode); k && (!uiOwns || !down)) {
                        // The first throttle press presses the button content binds to it (Drive).
                        if (down && ev.key.repeat == 0 && *k == DesktopInput::Key::Up)
                            presenter.pressBoundTo("Vertical");
                        input.keyChanged(*k, down);
                    }
                    break;
                }
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.button == SDL_BUTTON_LEFT && (!uiOwns || ev.type == SDL_MOUSEBUTTONUP))
                        input.buttonChanged(ev.type == SDL_MOUSEBUTTONDOWN, static_cast<float>(ev.button.x),
                                            static_cast<float>(ev.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    if (!uiOwns)
                        input.pointerMoved(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y),
                                           static_cast<float>(ev.motion.xrel),
                                           static_cast<float>(ev.motion.yrel));
                    break;
                case SDL_MOUSEWHEEL:
                    if (!uiOwns) input.wheel(static_cast<float>(ev.wheel.y));
                    break;
                default:
                    break;
            }
        }
        int wpx = 0, hpx = 0;
        SDL_GetWindowSize(window.sdlWindow(), &wpx, &hpx);
        input.apply(engine.input(), wpx, hpx);
        engine.runFrame(delta);
        for (const Ref<UiButton>& b : presenter.takeClicks()) {
            if (UiButton* button = b.get()) {
                if (std::string why = button->click(); !why.empty()) err << "haulroad play: " << why << '\n';
            }
        }
        if (escape) pauseGame(engine);
        if (effects.quitRequested()) running = false;
        // Without a display that waits for its refresh, keep to the game's 60 frames a second.
        const double spent = wallSeconds() - frameStart;
        if (spent < kFrameSeconds)
            std::this_thread::sleep_for(std::chrono::duration<double>(kFrameSeconds - spent));
    }
    session.services().prefs.flush();
    return kPassed;
}

}  // namespace haulroad::present
