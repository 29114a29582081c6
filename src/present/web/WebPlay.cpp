#include "present/web/WebPlay.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <imgui.h>

#include <algorithm>
#include <iostream>
#include <memory>

#include "game/GameSession.h"
#include "game/GameStartup.h"
#include "game/SimulatedBackends.h"
#include "platform/engine/UiButton.h"
#include "present/DesktopInput.h"
#include "present/KeyNames.h"
#include "present/WindowPresenter.h"
#include "present/web/WebEffects.h"
#include "present/web/WebTouches.h"
#include "present/web/WebWindow.h"

namespace haulroad::present::web {
namespace {

constexpr const char* kSaves = "/saves";
constexpr double kMaxDelta = 0.1;

struct Game {
    std::string root;
    std::unique_ptr<game::GameSession> session;
    WebWindow window;
    WindowPresenter* presenter = nullptr;
    InputAxes bindings = InputAxes::defaults();  // the content's keys and pads
    DesktopInput input;
    WebTouches touches;
    WebEffects effects;
    double lastFrame = 0;
    bool hidden = false;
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
    if (typeof window.onHaulroadBooted === 'function') window.onHaulroadBooted();
});
// clang-format on

void persistIfCommitted() {
    const std::int64_t commits = game->session->services().prefs.commits();
    if (commits == game->persistedCommits) return;
    game->persistedCommits = commits;
    persistSaves();
}

void frame(void*) {
    Game& g = *game;
    const double now = emscripten_get_now() / 1000.0;
    const double delta = g.lastFrame > 0 ? std::min(now - g.lastFrame, kMaxDelta) : 1.0 / 60;
    g.lastFrame = now;
    if (g.hidden) return;  // a hidden tab's level waits; the page also mutes it
    g.window.fitCanvas();
    Engine& engine = g.session->engine();
    g.input.apply(engine.input(), g.window.drawableWidth(), g.window.drawableHeight());
    // Two fingers or more reach the game as they are (pinch and turn); one is the pointer.
    std::vector<Touch> fingers = g.touches.take(g.window.drawableHeight());
    if (fingers.size() >= 2) engine.input().setTouches(std::move(fingers));
    g.presenter->setHeldControls(g.input.controls().held());
    engine.runFrame(delta);
    // The on-screen controls as this frame showed them, for the touches read before the next.
    g.input.placeControls(g.presenter->uiTree());
    for (const Ref<UiButton>& b : g.presenter->takeClicks()) {
        if (UiButton* button = b.get()) {
            if (std::string why = button->click(); !why.empty()) std::cerr << "haulroad: " << why << '\n';
        }
    }
    persistIfCommitted();
}

float scaled(double cssPixels) {
    return static_cast<float>(cssPixels * game->window.pixelRatio());
}

bool uiWantsPointer() {
    return ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse;
}

void pointerToUi(float x, float y, int button, bool down) {
    if (!ImGui::GetCurrentContext()) return;
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(x, y);
    if (button >= 0) io.MouseDown[button] = down;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    const float x = scaled(e->targetX), y = scaled(e->targetY);
    const bool owned = uiWantsPointer();
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
        case EMSCRIPTEN_EVENT_MOUSEUP: {
            const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
            if (e->button == 0) {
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

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const float x = scaled(t.targetX), y = scaled(t.targetY);
        WebTouches::Change change = WebTouches::Change::Move;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) change = WebTouches::Change::Down;
        if (type == EMSCRIPTEN_EVENT_TOUCHEND) change = WebTouches::Change::Up;
        if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) change = WebTouches::Change::Cancel;
        const bool first = game->touches.fingersDown() == 0 || change != WebTouches::Change::Down;
        game->touches.changed(static_cast<std::int32_t>(t.identifier), change, x, y);
        // The first finger is also the pointer: it presses buttons and drags as the mouse does.
        if (first && game->touches.fingersDown() <= 1) {
            const bool down = change == WebTouches::Change::Down || change == WebTouches::Change::Move;
            pointerToUi(x, y, 0, down);
            if (change == WebTouches::Change::Move) {
                game->input.pointerMoved(x, y, 0, 0);
            } else if (!uiWantsPointer() || !down) {
                game->input.buttonChanged(down, x, y);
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
    const std::vector<std::string> debug = game->bindings.keysOf("debug");
    const bool isDebug = std::find(debug.begin(), debug.end(), key) != debug.end();
    if (down && !e->repeat && isDebug) game->presenter->toggleDebugOverlay();
    if (!game->input.feedsAnAxis(key)) return isDebug ? EM_TRUE : EM_FALSE;
    game->input.keyChanged(key, down);
    return EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    game->hidden = e->hidden != 0;
    if (game->hidden) {
        game->input.releaseAll();
        // A page may be closed while hidden: what the store committed goes to IndexedDB now.
        game->session->services().prefs.flush();
        persistSaves();
    }
    game->lastFrame = 0;  // the time away is not one long frame
    return EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
    game->input.releaseAll();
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
    // Each clip of the catalogue carries its own file, so the effects name it.
    engine.journal().effects().setPerformer(&g.effects);
    if (std::string why = g.session->boot(); !why.empty()) {
        std::cerr << "haulroad: " << why << '\n';
        return;
    }
    g.persistedCommits = g.session->services().prefs.commits();
    persistSaves();  // a fresh store's first values
    listen();
    tellPageBooted();
    emscripten_set_main_loop_arg(frame, nullptr, 0, 0);
}

}  // namespace

void startGame(const std::string& root) {
    game = new Game;  // the page's lifetime; never freed
    game->root = root;
    mountSaves(kSaves);
}

}  // namespace haulroad::present::web

extern "C" EMSCRIPTEN_KEEPALIVE void haulroad_saves_ready(int) {
    haulroad::present::web::run();
}
