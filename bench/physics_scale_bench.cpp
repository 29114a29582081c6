// How the frame grows with the level: 1, 16 and 256 copies, side by side, of winter level 8's
// colliders and trigger volumes as the shipped content places them, each copy with a truck of its
// own driving up its road (dynamic, as after the drive button). Only the colliders and bodies are
// copied, not the logic, so the figure is the engine's cost. The aim is a cost per collider that
// stays flat: at 256 copies at most 1.15 times that at 16 (scripts/bench.sh compares them), a
// frame with 1,800 colliders (180 copies of 10) under 1 ms, and the 16,200 frames of a 4:30 level
// at 256 copies under 0.8 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/LevelSelection.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/RigidBody.h"
#include "platform/services/Services.h"
#include "platform/services/SimulatedSdks.h"
#include "scenes/ContentLoader.h"
#include "scenes/GameScenes.h"
#include "scenes/GameTypes.h"

namespace haulroad {
namespace {

constexpr float kSpacing = 40.0f;  // between copies along x; a level is 16 wide
constexpr int kLapFrames = 30 * 60;

struct PlacedCollider {
    Vec3 position, scale;
    Quat rotation;
    Collider::Shape shape;
    Vec3 size, centre;
    float radius;
    bool trigger;
};

PlacedCollider placed(const Collider& c) {
    const SceneObject& o = c.object();
    return {o.position(), o.lossyScale(), o.rotation(), c.shape(),
            c.size(),     c.centre(),     c.radius(),   c.isTrigger()};
}

/// The colliders of winter level 8 and the truck's, where the shipped gameplay scene puts them.
struct LevelLayout {
    std::vector<PlacedCollider> level;
    PlacedCollider truck{};
    Vec3 start{};
    bool ok = false;
};

LevelLayout readLayout() {
    LevelLayout out;
    registerGameTypes();
    ContentResult content = loadContent(defaultContentRoot());
    if (!content.ok()) return out;
    auto store = std::filesystem::temp_directory_path() / "haulroad-bench-scale.db";
    std::filesystem::remove(store);
    {
        Engine engine;
        SimulatedSdks sims(engine.journal());
        Services services(engine.journal(), Settings::defaults(), store, sims.backends());
        engine.setServices(&services);
        registerGameScenes(engine, content.content);
        services.prefs.setInt("LevelNoWinter", 8);
        LevelSelection::DecisionValue = 1;
        engine.loadScene("GamePlay");
        engine.runFrames(2);
        SceneObject* level = engine.findByName("Level8");
        SceneObject* truck = engine.findWithTag("Player");
        if (level && truck && truck->component<Collider>()) {
            std::vector<SceneObject*> todo{level};
            while (!todo.empty()) {
                SceneObject* o = todo.back();
                todo.pop_back();
                for (Collider* c : o->components<Collider>()) out.level.push_back(placed(*c));
                for (std::size_t i = 0; i < o->childCount(); ++i) todo.push_back(o->child(i));
            }
            out.truck = placed(*truck->component<Collider>());
            out.start = truck->position();
            out.ok = !out.level.empty();
        }
    }
    LevelSelection::DecisionValue = 0;
    std::filesystem::remove(store);
    return out;
}

void addCollider(Engine& e, const PlacedCollider& p, Vec3 offset, SceneObject* parent = nullptr) {
    SceneObject& o = e.createObject("collider", parent);
    if (!parent) {
        o.setPosition(p.position + offset);
        o.setRotation(p.rotation);
        o.setLocalScale(p.scale);
    }
    auto* c = o.addComponent<Collider>();
    c->setShape(p.shape);
    c->setSize(p.size);
    c->setCentre(p.centre);
    c->setRadius(p.radius);
    c->setTrigger(p.trigger);
}

void BM_LevelCopiesFrame(benchmark::State& state) {
    static const LevelLayout layout = readLayout();
    if (!layout.ok) {
        state.SkipWithError("the shipped content has no winter level 8 to copy");
        return;
    }
    const int copies = static_cast<int>(state.range(0));
    Engine engine;
    std::vector<RigidBody*> trucks;
    for (int k = 0; k < copies; ++k) {
        const Vec3 offset{kSpacing * static_cast<float>(k), 0, 0};
        for (const PlacedCollider& p : layout.level) addCollider(engine, p, offset);
        SceneObject& truck = engine.createObject("truck");
        truck.setPosition(layout.start + offset);
        truck.setLocalScale(layout.truck.scale);
        addCollider(engine, layout.truck, {}, &truck);
        trucks.push_back(truck.addComponent<RigidBody>());
    }
    auto startLap = [&] {
        for (int k = 0; k < copies; ++k) {
            trucks[k]->object().setPosition(layout.start + Vec3{kSpacing * static_cast<float>(k), 0, 0});
            trucks[k]->setVelocity({0, 0, 1});
        }
    };
    startLap();
    engine.runFrame();
    int lap = 0;
    for (auto _ : state) {
        engine.runFrame();
        if (++lap == kLapFrames) {
            state.PauseTiming();
            lap = 0;
            startLap();
            state.ResumeTiming();
        }
    }
    const double colliders = engine.physics().colliderCount();
    state.counters["copies"] = copies;
    state.counters["colliders"] = colliders;
    state.counters["per_collider"] = benchmark::Counter(
        colliders, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(
        "aim: per_collider at 256 copies <= 1.15 x that at 16; under 1000 us at 1,800 colliders (180 "
        "copies); "
        "16200 frames at 256 copies under 0.8 s");
}
BENCHMARK(BM_LevelCopiesFrame)->Arg(1)->Arg(16)->Arg(180)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace haulroad
