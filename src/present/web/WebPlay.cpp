#include "present/web/WebPlay.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <iostream>
#include <memory>
#include <optional>

#include "game/GameSession.h"
#include "game/GameStartup.h"
#include "game/SimulatedBackends.h"
#include "platform/engine/UiButton.h"
#include "present/BoundPresses.h"
#include "present/BrowserGamepads.h"
#include "present/DesktopInput.h"
#include "present/KeyNames.h"
#include "present/RenderScale.h"
#include "present/ShotFolder.h"
#include "present/SteppedFrames.h"
#include "present/TouchPointer.h"
#include "present/WindowPresenter.h"
#include "present/web/PageDump.h"
#include "present/web/UiPointerQueue.h"
#include "present/web/WebEffects.h"
#include "present/web/WebTouches.h"
#include "present/web/WebWindow.h"
#include "scenes/InputAxes.h"

namespace haulroad::present::web {
namespace {

constexpr const char* kSaves = "/saves";
constexpr const char* kShots = "/shots";
constexpr const char* kShotName = "shot.png";
constexpr double kMaxDelta = 0.1;

struct Game {
    std::string root;
    PageOptions options;
    std::unique_ptr<game::GameSession> session;
    WebWindow window;
    WindowPresenter* presenter = nullptr;
    InputAxes bindings = InputAxes::defaults();  // the content's keys and pads
    DesktopInput input;
    WebTouches touches;
    UiPointerQueue uiPointer;
    TouchPointer touchPointer;  // which finger presses the UI's buttons
    BrowserGamepads gamepads;
    WebEffects effects;
    double lastFrame = 0;
    std::optional<SteppedFrames> frames;  // once the game has started
    RenderScale scale;
    bool hidden = false;
    bool mouseDown = false;
    bool awake = false;       // the page holds a wake lock
    double framesPlayed = 0;  // frame callbacks that ran the game (not those that waited for the GPU)
    std::int64_t persistedCommits = 0;
};

Game* game = nullptr;  // one per page, for the page's callbacks; lives as long as the page

// clang-format off
EM_JS(void, mountSaves, (const char* dir), {
    const d = UTF8ToString(dir);
    FS.mkdir(d);
    FS.mount(IDBFS, {}, d);
    // Loading from IndexedDB is asynchronous: the game starts when it is done.
    FS.syncfs(true, (err) => {
        if (err) console.warn('haulroad: the saves could not be read from IndexedDB (' + err + '); starting from defaults');
        Module._haulroad_saves_ready(err ? 0 : 1);
    });
});
// Writes the saves to IndexedDB. One write at a time; a request made meanwhile runs after it.
EM_JS(void, persistSaves, (), {
    const run = () => {
        Module.haulroadSyncing = true;
        Module.haulroadSyncAgain = false;
        FS.syncfs(false, (err) => {
            Module.haulroadSyncing = false;
            if (err && !Module.haulroadSyncWarned) {
                Module.haulroadSyncWarned = true;
                console.warn('haulroad: progress is kept in memory only; IndexedDB refused it (' + err + ')');
            }
            if (typeof window.onHaulroadPersisted === 'function') window.onHaulroadPersisted(!err);
            if (Module.haulroadSyncAgain) run();
        });
    };
    if (Module.haulroadSyncing) Module.haulroadSyncAgain = true; else run();
});
EM_JS(void, tellPageBooted, (), {
    // What tests and designers may ask of a playing page (docs/web.md): the state dump, a
    // screenshot with its layout file, the pixels per CSS pixel the canvas is drawn at.
    window.haulroadDump = () => JSON.parse(UTF8ToString(Module._haulroad_dump()));
    window.haulroadScreenshot = () => {
        const why = UTF8ToString(Module._haulroad_screenshot());
        if (why) throw new Error(why);
        return {png: FS.readFile('/shots/shot.png'), layout: JSON.parse(FS.readFile('/shots/shot.json', {encoding: 'utf8'}))};
    };
    window.haulroadRenderScale = () => Module._haulroad_render_scale();
    window.haulroadFramesPlayed = () => Module._haulroad_frames_played();
    if (typeof window.onHaulroadBooted === 'function') window.onHaulroadBooted();
});
// The screen stays awake while a level is played, where the browser offers a wake lock; a lock
// the browser drops (the tab hidden) is asked for again when the tab shows while still playing.
EM_JS(void, pageKeepAwake, (int on), {
    if (typeof window.haulroadKeepAwake === 'function') window.haulroadKeepAwake(!!on);
});
// clang-format on

void persistIfCommitted() {
    const std::int64_t commits = game->session->services().prefs.commits();
    if (commits == game->persistedCommits) return;
    game->persistedCommits = commits;
    persistSaves();
}

// The Gamepad API's pads, read once a frame (the API has no events for sticks and buttons).
void readGamepads() {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;  // no Gamepad API
    const int count = std::clamp(emscripten_get_num_gamepads(), 0, 16);
    std::vector<EmscriptenGamepadEvent> states(static_cast<std::size_t>(count));
    std::vector<std::vector<int>> pressed(states.size());
    std::vector<BrowserGamepads::Reading> readings;
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent& s = states[static_cast<std::size_t>(i)];
        if (emscripten_get_gamepad_status(i, &s) != EMSCRIPTEN_RESULT_SUCCESS) continue;
        const auto axes = static_cast<std::size_t>(std::clamp(s.numAxes, 0, 64));
        const auto buttons = static_cast<std::size_t>(std::clamp(s.numButtons, 0, 64));
        std::vector<int>& down = pressed[static_cast<std::size_t>(i)];
        down.assign(s.digitalButton, s.digitalButton + buttons);
        readings.push_back({static_cast<int>(s.index), s.connected != 0, s.mapping,
                            std::span<const double>(s.axis, axes),
                            std::span<const double>(s.analogButton, buttons), down});
    }
    for (const std::string& line : game->gamepads.sample(readings, game->input.gamepad()))
        std::cerr << "haulroad: " << line << '\n';
}

// A level in play: a truck on the road, the outcome open and the pause panel down.
void keepAwakeWhilePlaying() {
    const GameStateView& state = game->session->engine().gameState();
    const bool playing = state.hasTruck && state.outcome == LevelOutcome::Open && !state.paused;
    if (playing == game->awake) return;
    game->awake = playing;
    pageKeepAwake(playing ? 1 : 0);
}

void frame(void*) {
    Game& g = *game;
    // The GPU still draws the frames before: this one waits for the next callback, and its time
    // counts into the next frame played.
    if (!g.hidden && !g.window.readyForFrame()) return;
    if (!g.hidden) ++g.framesPlayed;
    const double now = emscripten_get_now() / 1000.0;
    const double delta = g.lastFrame > 0 ? std::min(now - g.lastFrame, kMaxDelta) : 1.0 / 60;
    const bool measured = g.lastFrame > 0;
    g.lastFrame = now;
    if (g.hidden) return;  // a hidden tab's level waits; the page also mutes it
    if (measured) g.scale.frameTook(delta);
    // Input events carry canvas pixels at the ratio of their time: a new ratio waits until no
    // finger or button is down and every change has reached the UI, so no press lands elsewhere.
    const bool pointerBusy = g.touches.fingersDown() > 0 || g.mouseDown || !g.uiPointer.empty() ||
                             !g.input.controls().held().empty();
    g.window.fitCanvas(pointerBusy ? g.window.pixelRatio() : g.scale.ratio(WebWindow::devicePixelRatio()));
    Engine& engine = g.session->engine();
    readGamepads();
    if (ImGui::GetCurrentContext()) g.uiPointer.applyTo(ImGui::GetIO());
    if (!g.frames) g.frames.emplace(engine);
    auto clicks = [&g, &engine] {
        // The on-screen controls as this step showed them, for the touches read before the next.
        g.input.placeControls(g.presenter->uiTree());
        for (const Ref<UiButton>& b : g.presenter->takeClicks()) {
            if (UiButton* button = b.get()) {
                if (std::string why = engine.clickButton(*button); !why.empty())
                    std::cerr << "haulroad: " << why << '\n';
            }
        }
    };
    auto step = [&g, &engine](bool first) {
        // What happened since the last shown frame reaches its first step; later ones see what is held.
        g.input.apply(engine.input(), g.window.drawableWidth(), g.window.drawableHeight());
        if (first) {
            // The first throttle press presses Drive, a lost focus the pause, a pad's buttons
            // theirs, as in the window.
            pressBoundButtons(g.input, *g.presenter);
            // Two fingers or more reach the game as they are (pinch and turn), and their mean
            // movement as the pointer's motion, so that fingers sliding together turn the camera
            // and a pinch alone does not; one finger is the pointer.
            std::vector<Touch> fingers = g.touches.take(g.window.drawableWidth(), g.window.drawableHeight());
            if (fingers.size() >= 2) {
                Vec2 sum;
                for (const Touch& t : fingers) sum = sum + t.deltaPosition;
                const float n = static_cast<float>(fingers.size());
                engine.input().setAxis(Input::kMouseX, sum.x / n);
                engine.input().setAxis(Input::kMouseY, sum.y / n);
                engine.input().setTouches(std::move(fingers));
            }
        }
        g.presenter->setHeldControls(g.input.controls().held());
    };
    // The game runs in whole steps of 1/60 s whatever the display's rate, as in the window.
    g.frames->frame(delta, {step, clicks, [&g, &engine, &clicks] {
                                g.presenter->redraw(engine);
                                clicks();
                            }});
    persistIfCommitted();
    keepAwakeWhilePlaying();
}

float scaled(double cssPixels) {
    return static_cast<float>(cssPixels * game->window.pixelRatio());
}

bool uiWantsPointer() {
    return ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse;
}

// `button` 0 the left button (or a finger), -1 a move alone.
void pointerToUi(float x, float y, int button, bool down) {
    if (button == 0)
        game->uiPointer.button(x, y, down);
    else
        game->uiPointer.moved(x, y);
}

void touchPointerToUi(TouchPointer::Step step, float x, float y) {
    switch (step) {
        case TouchPointer::Step::Press:
            pointerToUi(x, y, 0, true);
            break;
        case TouchPointer::Step::Move:
            pointerToUi(x, y, -1, false);
            break;
        case TouchPointer::Step::Release:
            pointerToUi(x, y, 0, false);
            break;
        case TouchPointer::Step::Leave:
            // Off the canvas, then let go: the press ends over no button.
            pointerToUi(-FLT_MAX, -FLT_MAX, -1, false);
            pointerToUi(-FLT_MAX, -FLT_MAX, 0, false);
            break;
        case TouchPointer::Step::None:
            break;
    }
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    const float x = scaled(e->targetX), y = scaled(e->targetY);
    const bool owned = uiWantsPointer();
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
        case EMSCRIPTEN_EVENT_MOUSEUP: {
            const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
            if (e->button == 0) {
                game->mouseDown = down;
                pointerToUi(x, y, 0, down);
                if (!owned || !down) game->input.buttonChanged(down, x, y);
            }
            break;
        }
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            pointerToUi(x, y, -1, false);
            if (!owned) game->input.pointerMoved(x, y, scaled(e->movementX), scaled(e->movementY));
            break;
        default:
            break;
    }
    return EM_TRUE;
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void*) {
    if (!uiWantsPointer()) game->input.wheel(static_cast<float>(-e->deltaY / 100.0));
    return EM_TRUE;
}

DesktopInput::FingerChange fingerChange(WebTouches::Change c) {
    switch (c) {
        case WebTouches::Change::Down:
            return DesktopInput::FingerChange::Down;
        case WebTouches::Change::Move:
            return DesktopInput::FingerChange::Move;
        case WebTouches::Change::Up:
            return DesktopInput::FingerChange::Up;
        case WebTouches::Change::Cancel:
            return DesktopInput::FingerChange::Cancel;
    }
    return DesktopInput::FingerChange::Cancel;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const float x = scaled(t.targetX), y = scaled(t.targetY);
        WebTouches::Change change = WebTouches::Change::Move;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) change = WebTouches::Change::Down;
        if (type == EMSCRIPTEN_EVENT_TOUCHEND) change = WebTouches::Change::Up;
        if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) change = WebTouches::Change::Cancel;
        const auto finger = static_cast<std::int32_t>(t.identifier);
        // A finger that went down on an on-screen control is the control's alone.
        if (game->input.finger(finger, fingerChange(change), x, y)) continue;
        const bool first = game->touches.fingersDown() == 0 || change != WebTouches::Change::Down;
        const Vec2 was = game->touches.position(finger).value_or(Vec2{x, y});
        game->touches.changed(finger, change, x, y);
        // A lone finger is the UI's pointer and presses buttons as the mouse does; a second one
        // makes the touch a gesture whose press no button takes (TouchPointer).
        const TouchPointer::Step step = change == WebTouches::Change::Down   ? game->touchPointer.down(finger)
                                        : change == WebTouches::Change::Move ? game->touchPointer.move(finger)
                                                                             : game->touchPointer.up(finger);
        touchPointerToUi(step, x, y);
        // The first finger also drags as the mouse does: one finger orbits the camera.
        if (first && game->touches.fingersDown() <= 1) {
            if (change == WebTouches::Change::Move) {
                game->input.pointerMoved(x, y, x - was.x, y - was.y);
            } else {
                const bool down = change == WebTouches::Change::Down;
                if (!uiWantsPointer() || !down) game->input.buttonChanged(down, x, y);
            }
        }
    }
    return EM_TRUE;  // no emulated mouse events, no page scroll or zoom
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    // The keys are the content's (content/input.toml), by the window's names for them.
    const std::string key = keyOfPageCode(e->code);
    if (key.empty()) return EM_FALSE;
    const auto bound = [&](const char* action) {
        const std::vector<std::string> keys = game->bindings.keysOf(action);
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    const bool isDebug = bound("debug"), isBack = bound("back");
    if (down && !e->repeat && isDebug) game->presenter->toggleDebugOverlay();
    // The player's back: what it presses on each screen is the content's, as in the window.
    if (down && !e->repeat && isBack) game->session->engine().input().raiseBack();
    if (!game->input.feedsAnAxis(key)) return isDebug || isBack ? EM_TRUE : EM_FALSE;
    game->input.keyChanged(key, down);
    return EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    game->hidden = e->hidden != 0;
    if (game->hidden) {
        game->input.focusLost();  // the level pauses while the player is away
        touchPointerToUi(game->touchPointer.releaseAll(), 0, 0);
        // A page may be closed while hidden: what the store committed goes to IndexedDB now.
        game->session->services().prefs.flush();
        persistSaves();
    }
    game->lastFrame = 0;  // the time away is not one long frame
    return EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
    game->input.focusLost();
    return EM_FALSE;
}

void listen() {
    const char* canvas = "#canvas";
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(canvas, nullptr, EM_TRUE, onMouse);
    emscripten_set_wheel_callback(canvas, nullptr, EM_TRUE, onWheel);
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, onVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onBlur);
}

void run() {
    Game& g = *game;
    Settings settings;
    try {
        settings = Settings::load(g.root + "/config/settings.toml");
    } catch (const std::exception& e) {
        std::cerr << "haulroad: " << e.what() << "; playing with the built-in settings\n";
        settings = Settings::defaults();
    }
    // The page has no ad network or Android of its own: it runs on the simulated ones, as the window does.
    g.session = std::make_unique<game::GameSession>(std::move(settings), std::string(kSaves) + "/prefs.db",
                                                    game::SimulatedBackends::maker());
    Engine& engine = g.session->engine();
    for (const JournalEntry& e : engine.journal().entries()) {
        if (e.kind == "log") std::cerr << "haulroad: " << e.text << '\n';
    }
    // A page may stay open for hours: the journal keeps only its recent entries.
    engine.journal().setCapacity(4096);
    game::TextureFiles textures;
    if (std::vector<std::string> problems = game::registerGame(engine, &textures); !problems.empty()) {
        for (const std::string& p : problems) std::cerr << "haulroad: " << p << '\n';
        return;
    }
    if (std::string why = g.window.open(); !why.empty()) {
        std::cerr << "haulroad: " << why << '\n';
        return;
    }
    auto owned = std::make_unique<WindowPresenter>(g.window);
    g.presenter = owned.get();
    // The page performs the game's effects; a shown ad covers the canvas through the overlays.
    g.effects.setOverlays(&g.presenter->overlays(), [&engine] { return engine.unscaledTime(); });
    engine.journal().effects().setPerformer(&g.effects);
    if (g.options.level) {
        // Opened before anything is drawn: the frames on the way to it are not worth a picture.
        if (std::string why = game::openLevel(*g.session, *g.options.level); !why.empty())
            std::cerr << "haulroad: cannot open " << g.options.level->name() << ": " << why << '\n';
    }
    if (std::string why = engine.setPresentation(std::move(owned)); !why.empty()) {
        std::cerr << "haulroad: " << why << '\n';
        return;
    }
    const std::filesystem::path root = g.root;
    // A damaged input file leaves the shipped keys and pads; its problems are the content's.
    std::vector<ContentError> inputProblems;
    InputAxes bindings = InputAxes::load(root, inputProblems);
    for (const ContentError& p : inputProblems) std::cerr << "haulroad: " << p.text() << '\n';
    if (inputProblems.empty()) g.bindings = std::move(bindings);
    g.input.setBindings(g.bindings);
    g.presenter->setTextureFiles(std::move(textures));
    std::vector<std::string> lookProblems;
    g.presenter->setWorldLook(WorldLook::read(root / "content" / "world.toml", lookProblems));
    for (const std::string& p : lookProblems) std::cerr << "haulroad: " << p << '\n';
    if (!g.session->booted()) {
        if (std::string why = g.session->boot(); !why.empty()) {
            std::cerr << "haulroad: " << why << '\n';
            return;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(kShots, ec);  // in memory: a screenshot lives until the next
    g.persistedCommits = g.session->services().prefs.commits();
    persistSaves();  // a fresh store's first values
    listen();
    tellPageBooted();
    emscripten_set_main_loop_arg(frame, nullptr, 0, 0);
}

}  // namespace

void startGame(std::string root, PageOptions options) {
    game = new Game;  // the page's lifetime; never freed
    game->root = std::move(root);
    game->options = std::move(options);
    game->scale = RenderScale(game->options.pixelRatio);
    mountSaves(kSaves);
}

}  // namespace haulroad::present::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void haulroad_saves_ready(int) {
    haulroad::present::web::run();
}

// The state dump (docs/dump.md) of the game as it stands between two frames.
EMSCRIPTEN_KEEPALIVE const char* haulroad_dump() {
    using namespace haulroad;
    static std::string text;
    text = present::web::stateDumpText(*present::web::game->session);
    return text.c_str();
}

// Draws the game as it stands and writes /shots/shot.png and its layout file /shots/shot.json;
// returns what failed, or an empty text. Read back from the canvas's own drawing, so the context
// need not keep its drawing buffer between frames.
EMSCRIPTEN_KEEPALIVE const char* haulroad_screenshot() {
    using namespace haulroad::present::web;
    static std::string why;
    why = game->presenter->screenshot(game->session->engine(), haulroad::present::ShotFolder(kShots),
                                      kShotName);
    return why.c_str();
}

// The browser's back: the player's back action, pressed in the next frame as Escape's is.
EMSCRIPTEN_KEEPALIVE void haulroad_back() {
    haulroad::present::web::game->session->engine().input().raiseBack();
}

// How many frames the page has played: a frame callback that waited for the GPU is not one.
EMSCRIPTEN_KEEPALIVE double haulroad_frames_played() {
    return haulroad::present::web::game->framesPlayed;
}

EMSCRIPTEN_KEEPALIVE double haulroad_render_scale() {
    return haulroad::present::web::game->window.pixelRatio();
}

}  // extern "C"
