// One frame of a summer level in the window at 1280 x 720: the game's frame with the window
// backend drawing the scene and its UI and showing it (glFinish waits for the drawing to be done).
// Needs a display: run it under `xvfb-run -a` (Mesa's software OpenGL) where there is none.
// The figure is wall time a frame (the rasteriser's threads included, which CPU time of this
// thread leaves out). Reference: under 16.7 ms a frame, the 60 frames a second the game is paced
// to; aim (scripts/bench.sh) 8 ms at 1280 x 720 under Xvfb with Mesa's software OpenGL. BENCH_W
// and BENCH_H set another window size (software OpenGL's cost grows with the pixels).
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/PrefsKeys.h"
#include "frontend/LevelSelection.h"
#include "game/GameSession.h"
#include "game/GameStartup.h"
#include "game/SimulatedBackends.h"
#include "platform/engine/RigidBody.h"
#include "present/DesktopWindow.h"
#include "present/WindowPresenter.h"
#include "present/WorldLook.h"
#include "scenes/ContentLoader.h"

namespace haulroad {
namespace {

// User and system time of every thread of the process so far, in milliseconds.
double processCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// One frame of the measured loop, a function of its own so that an instruction count can be taken
// of it alone: valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*driveOneFrame*'
// with LP_NUM_THREADS=0 (the rasteriser on this thread), divided by its calls.
[[gnu::noinline]] void driveOneFrame(Engine& engine) {
    engine.input().queueAxis("Vertical", 0.3f);
    engine.runFrame();
    glFinish();
}

void BM_WindowFrameOfASummerLevel(benchmark::State& state) {
    const auto store = std::filesystem::temp_directory_path() / "haulroad-render-bench-prefs.db";
    std::filesystem::remove(store);
    {
        game::GameSession session(Settings::defaults(), store, game::SimulatedBackends::maker());
        Engine& engine = session.engine();
        if (!game::registerGame(engine).empty()) {
            state.SkipWithError("the shipped content does not load");
            return;
        }
        present::DesktopWindow window;
        present::WindowOptions options;
        if (const char* w = std::getenv("BENCH_W")) options.width = std::atoi(w);
        if (const char* h = std::getenv("BENCH_H")) options.height = std::atoi(h);
        options.vsync = false;  // measure the frame, not the display's refresh
        if (std::string why = window.open(options); !why.empty()) {
            state.SkipWithError(("no window (run under xvfb-run -a): " + why).c_str());
            return;
        }
        auto backend = std::make_unique<present::WindowPresenter>(window);
        present::WindowPresenter& presenter = *backend;
        {
            // Dressed as the window dresses it: models, props, shadows, sky.
            std::vector<std::string> problems;
            presenter.setWorldLook(
                present::WorldLook::read(defaultContentRoot() / "content" / "world.toml", problems));
            if (!problems.empty()) {
                state.SkipWithError(("the world look does not read: " + problems.front()).c_str());
                return;
            }
        }
        if (!engine.setPresentation(std::move(backend)).empty()) {
            state.SkipWithError("the window backend did not start");
            return;
        }
        session.boot();
        PrefsKeys::LevelNoSummer.write(session.services().prefs, 1);
        LevelSelection::DecisionValue = 0;
        engine.loadScene("GamePlay");
        engine.runFrames(3);
        if (SceneObject* truck = engine.findWithTag("Player")) {
            if (auto* body = truck->component<RigidBody>()) body->setKinematic(false);
        }
        const double cpuBefore = processCpuMs();
        for (auto _ : state) driveOneFrame(engine);
        // Every thread's CPU time a frame, the rasteriser's included: what the frame costs the
        // machine, which other programs' load on it does not change the way it changes wall time.
        if (state.iterations() > 0)
            state.counters["cpu_ms_all_threads"] =
                (processCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
        state.counters["draw_calls"] = presenter.stats().drawCalls;
        state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
        // Mesa's software rasteriser takes LP_NUM_THREADS threads, else one a core.
        const char* lp = std::getenv("LP_NUM_THREADS");
        state.counters["rasteriser_threads"] =
            lp ? std::atof(lp) : static_cast<double>(std::thread::hardware_concurrency());
        state.SetLabel("reference: under 16.7 ms a frame (60 fps); " + window.glRenderer());
        engine.setPresentation(nullptr);  // before the window closes
    }
    std::filesystem::remove(store);
}
BENCHMARK(BM_WindowFrameOfASummerLevel)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
}  // namespace haulroad
