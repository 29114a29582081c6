// Active gameplay frames of the shipped game: winter level 8 (a timed stand level, all 30 levels
// loaded, one active) after a boot and the main menu, with the truck released and driven up the
// road towards the pick-up stand (throttle held, its top speed lowered to 1 m/s), the countdown
// running and both stands armed. Only that phase is
// timed: every lap of 30 s of game time the level is loaded afresh with the clock stopped, so no
// timed frame is one after the truck stopped or the countdown ended. The counters say how many of
// the timed frames were in the phase (all of them, or the figure is void).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/PrefsKeys.h"
#include "frontend/LevelSelection.h"
#include "game/GameSession.h"
#include "game/SimulatedBackends.h"
#include "missions/LevelFailedScript.h"
#include "missions/OnStandtrigger.h"
#include "missions/TimeCounter.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/UiButton.h"
#include "scenes/ContentLoader.h"
#include "scenes/GameScenes.h"
#include "scenes/GameTypes.h"
#include "scenes/TruckDriving.h"

namespace haulroad {
namespace {

constexpr int kLapFrames = 30 * 60;
constexpr float kSpeed = 1.0f;  // the truck's top speed here, metres a second: the stand at z 43 is 43 s away

class ActiveLevel {
  public:
    explicit ActiveLevel(const Content& content)
        : store_(std::filesystem::temp_directory_path() / "haulroad-bench-gameplay.db"),
          session_(std::make_unique<game::GameSession>(Settings::defaults(), fresh(store_),
                                                       game::SimulatedBackends::maker())) {
        registerGameScenes(session_->engine(), content);
        ok_ = session_->boot().empty();
        for (int i = 0; i < 120 && session_->engine().activeSceneName() != "MainMenu"; ++i)
            session_->engine().runFrame();
        ok_ = ok_ && session_->engine().activeSceneName() == "MainMenu";
    }
    ~ActiveLevel() {
        session_.reset();
        std::filesystem::remove(store_);
    }

    bool ok() const { return ok_; }
    Engine& engine() { return session_->engine(); }

    /// Loads the level and releases the truck, as the drive button does.
    bool startLap() {
        Engine& e = engine();
        PrefsKeys::LevelNoWinter.write(session_->services().prefs, 8);
        LevelSelection::DecisionValue = 1;
        e.loadScene("GamePlay");
        e.runFrames(2);
        SceneObject* drive = e.findByName("DriveButton");
        if (!drive || !drive->component<UiButton>() || !drive->component<UiButton>()->click().empty())
            return false;
        e.runFrame();
        truck_ = e.findWithTag("Player");
        body_ = truck_ ? truck_->component<RigidBody>() : nullptr;
        if (!body_ || body_->isKinematic()) return false;
        // The player holds the throttle; the truck's own controller drives it, capped so the lap
        // ends before the stand.
        if (auto* driving = truck_->component<TruckDriving>()) driving->topSpeed = kSpeed;
        e.input().setAxis("Vertical", 1);
        e.runFrames(60);
        return active();
    }

    /// Truck driving, countdown running, outcome open, no stand reached.
    bool active() {
        auto* counter = engine().findObjectOfType<TimeCounter>();
        return body_ && !body_->isKinematic() && body_->velocity().z > 0.5f * kSpeed && counter &&
               counter->enabled() && counter->check && LevelFailedScript::flag && !OnStandtrigger::isActive;
    }

  private:
    static std::filesystem::path fresh(const std::filesystem::path& p) {
        std::filesystem::remove(p);
        return p;
    }
    std::filesystem::path store_;
    std::unique_ptr<game::GameSession> session_;
    SceneObject* truck_ = nullptr;
    RigidBody* body_ = nullptr;
    bool ok_ = false;
};

void BM_ActiveGameplayFrame(benchmark::State& state) {
    registerGameTypes();
    ContentResult content = loadContent(defaultContentRoot());
    if (!content.ok()) {
        state.SkipWithError("the shipped content does not load");
        return;
    }
    ActiveLevel level(content.content);
    if (!level.ok() || !level.startLap()) {
        state.SkipWithError("the level does not start driving");
        return;
    }
    std::int64_t frames = 0, activeFrames = 0;
    int lap = 0;
    for (auto _ : state) {
        level.engine().runFrame();
        ++frames;
        if (++lap == kLapFrames) {
            state.PauseTiming();
            activeFrames += level.active() ? lap : 0;
            lap = 0;
            if (!level.startLap()) state.SkipWithError("a lap did not start driving");
            state.ResumeTiming();
        }
    }
    activeFrames += level.active() ? lap : 0;
    state.counters["active_share"] =
        frames ? static_cast<double>(activeFrames) / static_cast<double>(frames) : 0;
    state.SetLabel(
        "phase: driving, countdown running, stands armed; aim <= 0.5 us, 33000 x real time; "
        "reference: a real-time frame is 16667 us");
}
BENCHMARK(BM_ActiveGameplayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace haulroad
