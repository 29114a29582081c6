// One headless frame of a scene with 1,000 objects, 100 of them with per-frame behaviours, and 100
// pending routines.
#include <benchmark/benchmark.h>

#include "platform/engine/Behaviour.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {
namespace {

// Times Engine::runFrame on a scene of 100 groups, each a parent with nine leaves, so 100 x (1 +
// 9) objects. Each parent carries a component that turns it on update and holds one parked
// routine. Loading, one first frame and starting the routines come before the timed loop.
class Spinner : public Behaviour {
  public:
    static constexpr const char* kTypeName = "Spinner";
    static void describe(TypeBuilder<Spinner>&) {}
    void onUpdate() override { object().rotate({0, 1, 0}, 1.0f); }
    Routine Idle() {
        // The loop never returns, so the routine stays pending however many frames run.
        for (;;) co_await WaitSeconds{3600.0f};
    }
};

void BM_HeadlessFrame(benchmark::State& state) {
    Engine engine;
    engine.registerScene("Bench", [](Engine& e) {
        for (int i = 0; i < 100; ++i) {
            auto& group = e.createObject("group" + std::to_string(i));
            group.addComponent<Spinner>();
            for (int j = 0; j < 9; ++j) e.createObject("leaf", &group);
        }
    });
    engine.loadScene("Bench");
    engine.runFrame();
    for (auto* s : engine.findObjectsOfType<Spinner>()) s->startRoutine(s->Idle());
    for (auto _ : state) engine.runFrame();
    state.counters["routines"] = static_cast<double>(engine.routines().count());
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace haulroad
