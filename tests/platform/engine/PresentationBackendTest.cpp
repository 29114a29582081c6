// The presentation backend's place in the frame, its start and stop, and the frame's time step.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {
namespace {

// Checks at which points of a frame the engine calls a presentation backend, when it starts and
// stops one, and how the delta given to runFrame moves time and fixed steps. RecordingBackend and
// PhaseProbe write to the same log, so the order between backend calls and behaviour hooks can be
// compared as one list. That log is a function static which outlives a test, so it is cleared
// before use and again after set-up whose entries are not under test.
std::vector<std::string>& calls() {
    static std::vector<std::string> log;
    return log;
}

/// Notes every call; `failWith` makes its start fail.
class RecordingBackend : public PresentationBackend {
  public:
    explicit RecordingBackend(std::string name, std::string failWith = {})
        : name_(std::move(name)), failWith_(std::move(failWith)) {}
    std::string start(Engine&) override {
        note("start");
        // A default-constructed string counts as a successful start; other text comes back from
        // setPresentation as the reason for the failure.
        return failWith_;
    }
    void beginFrame(Engine&) override { note("begin"); }
    void endFrame(Engine&) override { note("end"); }
    void stop(Engine&) override { note("stop"); }

  private:
    // The name prefix keeps two backends apart in one log, as in "a.stop" and "b.start"; the
    // probe's entries have no prefix.
    void note(const char* what) { calls().push_back(name_ + "." + what); }
    std::string name_;
    std::string failWith_;
};

/// Notes the hooks around the presentation phase and counts fixed steps.
class PhaseProbe : public Behaviour {
  public:
    static constexpr const char* kTypeName = "PhaseProbe";
    static void describe(TypeBuilder<PhaseProbe>&) {}
    // Counted instead of logged, so fixed steps add nothing to the call order being compared.
    int fixedSteps = 0;
    void onFixedUpdate() override { ++fixedSteps; }
    void onLateUpdate() override { calls().push_back("late"); }
    void onImmediateUi() override { calls().push_back("ui"); }
    void onStarted() override { startRoutine(AtEnd()); }
    Routine AtEnd() {
        // Suspends at the wait on each round, so it logs once per frame. Without the co_await the
        // loop would not give control back to the engine.
        for (;;) {
            co_await WaitEndOfFrame{};
            calls().push_back("end-of-frame");
        }
    }
};

class PresentationTest : public ::testing::Test {
  protected:
    PresentationTest() { calls().clear(); }
    bool logged(const std::string& part) {
        for (const auto& e : engine.journal().entries()) {
            if (e.kind == "log" && e.text.find(part) != std::string::npos) return true;
        }
        return false;
    }
    Engine engine;
};

TEST_F(PresentationTest, BackendBracketsTheImmediateUiHooksAfterLateUpdate) {
    engine.createObject("probe").addComponent<PhaseProbe>();
    engine.runFrame();  // starts the probe and its routine
    ASSERT_EQ(engine.setPresentation(std::make_unique<RecordingBackend>("w")), "");
    // Drops "w.start" and the entries of the first frame, so the list below holds exactly one
    // frame.
    calls().clear();
    engine.runFrame();
    EXPECT_EQ(calls(), (std::vector<std::string>{"late", "w.begin", "ui", "w.end", "end-of-frame"}));
}

// This scene has no probe, so backend calls are the sole source of log entries. The old backend is
// stopped before the new one starts and does not come back when that start fails.
TEST_F(PresentationTest, ReplacingStopsTheOldBackendAndAFailedStartLeavesNothingShown) {
    ASSERT_EQ(engine.setPresentation(std::make_unique<RecordingBackend>("a")), "");
    EXPECT_EQ(engine.setPresentation(std::make_unique<RecordingBackend>("b", "no display")), "no display");
    EXPECT_TRUE(logged("The presentation did not start: no display"));
    engine.runFrame();
    EXPECT_EQ(calls(), (std::vector<std::string>{"a.start", "a.stop", "b.start"}))
        << "a failed backend is neither stopped nor given frames";
}

// A plain TEST with an inner scope, because the engine has to be destroyed before the log is
// checked; a fixture's engine would outlive the test body.
TEST(PresentationLifetime, EngineStopsItsBackendWhileItsObjectsStillExist) {
    calls().clear();
    {
        Engine engine;
        engine.createObject("probe").addComponent<PhaseProbe>();
        ASSERT_EQ(engine.setPresentation(std::make_unique<RecordingBackend>("w")), "");
        engine.runFrame();
        calls().clear();
        // Asks the engine for an object from inside stop(), which tells whether the scene is still
        // there at that moment.
        struct Checker : RecordingBackend {
            using RecordingBackend::RecordingBackend;
            void stop(Engine& e) override {
                calls().push_back(e.findByName("probe") ? "stop with objects" : "stop without objects");
            }
        };
        ASSERT_EQ(engine.setPresentation(std::make_unique<Checker>("c")), "");
        // Replacing "w" has logged its stop and the start of "c"; after this clear, what remains
        // comes from the engine's destruction.
        calls().clear();
    }
    EXPECT_EQ(calls(), (std::vector<std::string>{"stop with objects"}));
}

TEST_F(PresentationTest, FrameDeltaDrivesTimeAndFixedStepsUpToTheCap) {
    auto* probe = engine.createObject("probe").addComponent<PhaseProbe>();
    engine.runFrame();  // started; its first fixed step is in this frame
    // The cases share one engine and depend on their order: the first 1/120 leaves half a step
    // over, and the second completes it to one step of 1/60.
    struct Case {
        double delta;
        int steps;  // fixed steps this frame
        const char* why;
    };
    const Case cases[] = {
        {1.0 / 60.0, 1, "the headless delta is one step"},
        {1.0 / 30.0, 2, "a 30 fps frame is two"},
        {1.0 / 120.0, 0, "half a step waits for the next frame"},
        {1.0 / 120.0, 1, "... which completes it"},
        {0.0, 0, "a zero delta runs none"},
        {1.0, Engine::kMaxFixedSteps, "a stall is capped"},
        {1.0 / 60.0, 1, "and its backlog is dropped, not carried"},
    };
    for (const Case& c : cases) {
        const double before = engine.time();
        // The counter runs on through the cases, so a frame's steps are the difference.
        const int stepsBefore = probe->fixedSteps;
        engine.runFrame(c.delta);
        EXPECT_EQ(probe->fixedSteps - stepsBefore, c.steps) << c.why;
        EXPECT_NEAR(engine.time() - before, c.delta, 1e-12) << c.why << ": game time takes the whole delta";
        EXPECT_FLOAT_EQ(engine.unscaledDeltaTime(), static_cast<float>(c.delta)) << c.why;
    }
}

TEST_F(PresentationTest, TimeScaleScalesTheDeltaButNotUnscaledTime) {
    engine.runFrame();
    engine.setTimeScale(0.5f);
    // Differences are compared because the first frame has already moved both clocks: 0.1 s at
    // scale 0.5 adds 0.05 to game time and 0.1 to unscaled time.
    const double t = engine.time(), u = engine.unscaledTime();
    engine.runFrame(0.1);
    EXPECT_NEAR(engine.time() - t, 0.05, 1e-9);
    EXPECT_NEAR(engine.unscaledTime() - u, 0.1, 1e-9);
    EXPECT_FLOAT_EQ(engine.deltaTime(), 0.05f);
}

TEST_F(PresentationTest, DeltaThatIsNegativeOrNotFiniteCountsAsZero) {
    engine.runFrame();
    for (double bad :
         {-0.5, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        const double t = engine.time(), u = engine.unscaledTime();
        const auto frame = engine.frameCount();
        engine.runFrame(bad);
        // Exact equality is intended: nothing may be added, and a NaN that reached the clock would
        // compare unequal even to itself.
        EXPECT_EQ(engine.time(), t) << bad;
        EXPECT_EQ(engine.unscaledTime(), u) << bad;
        EXPECT_EQ(engine.frameCount(), frame + 1) << bad << ": the frame itself still runs";
    }
    EXPECT_TRUE(logged("Frame delta"));
}

}  // namespace
}  // namespace haulroad
