#include "present/WindowSession.h"

#include <iostream>

#include "game/GameStartup.h"
#include "platform/services/TerminalText.h"
#include "present/EventPump.h"
#include "present/PlayGame.h"
#include "scenes/InputAxes.h"

namespace haulroad::present {

void printWarnings(std::ostream& err, const std::vector<std::string>& warnings) {
    std::vector<std::string> lines;
    for (const std::string& w : warnings)
        lines.push_back("haulroad play: " + std::string(game::kContentWarning) + w);
    printProblems(err, lines);
}

std::unique_ptr<WindowSession> WindowSession::open(const PlayOptions& options, bool scripted,
                                                   std::ostream& err, int& exit) {
    PlayGame game = PlayGame::open(options, err, exit);
    if (!game.session) return nullptr;
    std::unique_ptr<WindowSession> w(new WindowSession());
    w->session_ = std::move(game.session);
    game::TextureFiles textures = std::move(game.textures);
    printWarnings(err, game.notes.warnings);
    // The keys are the content's: a file that names a key or an action there is none of stops the
    // start, as it stops `sim`, rather than leaving a key that does nothing.
    std::vector<ContentError> inputProblems;
    InputAxes::load(game::contentRoot(), inputProblems);
    if (!inputProblems.empty()) {
        std::vector<std::string> lines = {"content root " + game::contentRoot().string() + ": " +
                                          std::to_string(inputProblems.size()) +
                                          (inputProblems.size() == 1 ? " problem" : " problems")};
        for (const ContentError& e : inputProblems) lines.push_back(e.text());
        printProblems(err, lines);
        exit = PlayProgram::kMalformed;
        return nullptr;
    }
    if ((exit = w->openWindow(options, scripted, err)) != PlayProgram::kPassed) return nullptr;
    w->presenter_->setTextureFiles(std::move(textures));
    if (!w->openSound(options, err)) {
        exit = PlayProgram::kMalformed;
        return nullptr;
    }
    return w;
}

WindowSession::~WindowSession() {
    worldSounds_.reset();
    effects_.reset();  // no effect reaches a device that is going
    soundLog_.reset();
    // The backend draws with the window's context: it stops before the window closes.
    if (session_) session_->engine().setPresentation(nullptr);
}

int WindowSession::openWindow(const PlayOptions& options, bool scripted, std::ostream& err) {
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    wo.vsync = !scripted;  // a script runs its frames as fast as they draw
    if (std::string why = window_.open(wo); !why.empty()) {
        err << "haulroad play: " << why << '\n';
        return PlayProgram::kNoWindow;
    }
    auto owned = std::make_unique<WindowPresenter>(window_);
    WindowPresenter* presenter = owned.get();
    if (std::string why = engine().setPresentation(std::move(owned)); !why.empty()) {
        err << "haulroad play: " << why << '\n';
        return PlayProgram::kNoWindow;
    }
    presenter_ = presenter;
    reloadLook(err);
    if (options.verbose) err << "haulroad play: drawing with " << window_.glRenderer() << '\n';
    return PlayProgram::kPassed;
}

void WindowSession::reloadLook(std::ostream& err) {
    std::vector<std::string> lookProblems;
    presenter_->setWorldLook(WorldLook::read(game::contentRoot() / "content" / "world.toml", lookProblems));
    for (const std::string& p : lookProblems) err << "haulroad play: " << p << '\n';
}

bool WindowSession::openSound(const PlayOptions& options, std::ostream& err) {
    AudioBackend* audio = nullptr;
    if (std::string why = audio_.open(); !why.empty()) {
        err << "haulroad play: playing without sound (" << why << ")\n";
    } else {
        audio = &audio_;
    }
    Engine& engine = this->engine();
    Effects* world = audio ? &worldPlayer_ : nullptr;
    if (options.soundLog) {
        // Recorded whether or not a device plays them: the record is what the window asked for.
        soundLog_ = std::make_unique<SoundLog>(*options.soundLog, [&engine] { return engine.time(); });
        if (!soundLog_->isOpen()) {
            err << "haulroad play: cannot write the sound log " << options.soundLog->string() << '\n';
            return false;
        }
        soundLog_->passTo(audio, world);
        audio = soundLog_.get();
        world = soundLog_.get();
    }
    effects_ = std::make_unique<DesktopEffects>(engine.journal(), presenter_->overlays(), audio,
                                                [&engine] { return engine.unscaledTime(); });
    if (world) {
        const std::filesystem::path root = game::contentRoot();
        std::vector<std::string> soundProblems;
        worldSounds_.emplace(*world,
                             WorldSoundBank::read(root / "content" / "world.toml", root, soundProblems));
        for (const std::string& p : soundProblems) err << "haulroad play: " << p << '\n';
    }
    return true;
}

void WindowSession::bindKeys(EventPump& pump, const InputAxes& bindings) {
    auto bindAction = [&](const std::string& action, const std::function<void()>& run) {
        for (const std::string& key : bindings.keysOf(action)) {
            // Every name content may use is one of SDL's; a key this SDL lacks does nothing.
            const SDL_Scancode code = SDL_GetScancodeFromName(key.c_str());
            if (code != SDL_SCANCODE_UNKNOWN) pump.bind(code, run);
        }
    };
    // What back presses on each screen is the content's (BackBinding), never the window's.
    bindAction("back", [this] { engine().input().raiseBack(); });
    bindAction("debug", [this] { presenter().toggleDebugOverlay(); });
}

void WindowSession::afterFrame() {
    if (worldSounds_) worldSounds_->update(engine().gameState(), engine().time());
}

}  // namespace haulroad::present
