// One headless frame of the shipped gameplay scene (all 30 levels loaded, one active), with the
// truck driving and the countdown of a timed level running.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "core/PrefsKeys.h"
#include "frontend/LevelSelection.h"
#include "platform/engine/RigidBody.h"
#include "platform/services/Services.h"
#include "platform/services/SimulatedSdks.h"
#include "scenes/ContentLoader.h"
#include "scenes/GameScenes.h"
#include "scenes/GameTypes.h"

namespace haulroad {
namespace {

void BM_GameplayFrame(benchmark::State& state) {
    registerGameTypes();
    ContentResult content = loadContent(defaultContentRoot());
    if (!content.ok()) {
        state.SkipWithError("the shipped content does not load");
        return;
    }
    auto store = std::filesystem::temp_directory_path() / "haulroad-bench-prefs.db";
    std::filesystem::remove(store);
    Engine engine;
    SimulatedSdks sims(engine.journal());
    Services services(engine.journal(), Settings::defaults(), store, sims.backends());
    engine.setServices(&services);
    engine.setServicePump([&] { services.advanceFrame(); });
    registerGameScenes(engine, content.content);
    PrefsKeys::LevelNoWinter.write(services.prefs, 8);
    LevelSelection::DecisionValue = 1;
    engine.loadScene("GamePlay");
    engine.runFrames(2);
    if (SceneObject* truck = engine.findWithTag("Player")) {
        if (auto* body = truck->component<RigidBody>()) {
            body->setKinematic(false);
            body->setVelocity({0, 0, 0.5f});
        }
    }
    for (auto _ : state) engine.runFrame();
    std::filesystem::remove(store);
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace haulroad
