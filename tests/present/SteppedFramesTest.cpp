// The played loop: the game runs in whole steps of 1/60 s whatever the display's rate, so the same
// game time at 30, 60 or 144 shown frames a second leaves the same game; a shown frame draws only
// its last step, and between steps objects are drawn between their last two poses.
#include "present/SteppedFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "game/LevelOpener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PresentationBackend.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StepPacer.h"
#include "platform/engine/UiButton.h"
#include "present/PlayGame.h"
#include "support/TestDir.h"

namespace haulroad::present {
namespace {

TEST(StepPacer, RunsOneStepForEachSixtiethOfASecondAtAnyDisplayRate) {
    struct Case {
        const char* what;
        std::vector<double> frames;  // one display period, repeated
        int steps;                   // in two seconds of frames
    };
    const Case cases[] = {
        {"30 Hz", {1.0 / 30}, 120},
        {"60 Hz", {1.0 / 60}, 120},
        {"144 Hz", {1.0 / 144}, 120},
        {"60 Hz with a jittering clock", {0.0163, 0.0170, 0.0166, 0.0168}, 120},
        {"uneven frames", {0.004, 0.03, 0.011, 0.021}, 120},
    };
    for (const Case& c : cases) {
        StepPacer pacer;
        double shown = 0;
        int steps = 0;
        for (std::size_t i = 0; shown < 2.0 - 1e-9; ++i) {
            const double dt = c.frames[i % c.frames.size()];
            const StepPacer::Plan p = pacer.advance(dt);
            shown += dt;
            steps += p.steps;
            EXPECT_GE(p.blend, 0.0f) << c.what;
            EXPECT_LE(p.blend, 1.0f) << c.what;
            EXPECT_LE(p.steps, StepPacer::kMaxSteps) << c.what;
        }
        // Never ahead of the clock, and never behind by a whole step.
        EXPECT_NEAR(steps, c.steps, 1) << c.what;
        EXPECT_LT(pacer.owed(), StepPacer::kStep) << c.what;
    }
}

TEST(StepPacer, AStallRunsAFewStepsAndDropsTheRest) {
    const double bad[] = {-1.0, std::nan(""), INFINITY};
    for (double d : bad) {
        StepPacer pacer;
        EXPECT_EQ(pacer.advance(d).steps, 0) << d;
    }
    StepPacer pacer;
    EXPECT_EQ(pacer.advance(2.0).steps, StepPacer::kMaxSteps);
    EXPECT_EQ(pacer.owed(), 0.0);
    EXPECT_EQ(pacer.advance(1.0 / 60).steps, 1);  // and it goes on at the clock's pace
}

// Counts what the engine asks of its backend, to see which steps are drawn.
class CountingBackend final : public PresentationBackend {
  public:
    int* begun;
    explicit CountingBackend(int* b) : begun(b) {}
    std::string start(Engine&) override { return {}; }
    void beginFrame(Engine&) override { ++*begun; }
    void endFrame(Engine&) override {}
    void stop(Engine&) override {}
};

// The real game in a level: booted, summer 1 started, Drive clicked.
struct PlayedLevel {
    PlayGame game;
    PlayedLevel() {
        PlayOptions o;
        std::string why;
        o.level = game::LevelChoice::parse("summer:1", why);  // and with it a scratch store
        o.settings = test::sourceRoot() / "config" / "settings.toml";
        std::ostringstream err;
        int exit = 0;
        game = PlayGame::open(o, err, exit);
        if (!game.session) ADD_FAILURE() << err.str();
    }
    Engine& engine() { return game.session->engine(); }
    bool start() {
        std::string why;
        const auto level = game::LevelChoice::parse("summer:1", why);
        if (!game.session || !level) return false;
        if (std::string problem = game::openLevel(*game.session, *level); !problem.empty()) {
            ADD_FAILURE() << problem;
            return false;
        }
        SceneObject* drive = engine().findByName("DriveButton");
        UiButton* b = drive ? drive->component<UiButton>() : nullptr;
        return b && engine().clickButton(*b).empty();
    }
};

std::string journalOf(Engine& engine, const std::string& kind) {
    std::string out;
    for (const JournalEntry& e : engine.journal().entries()) {
        if (e.kind == kind) out += e.text + "\n";
    }
    return out;
}

TEST(SteppedFrames, TheSameGameTimeLeavesTheSameGameAtEveryDisplayRate) {
    struct Outcome {
        std::int64_t frames;
        Vec3 truck;
        std::string game;
    };
    auto play = [](double hz) {
        PlayedLevel level;
        EXPECT_TRUE(level.start()) << hz;
        Engine& engine = level.engine();
        const std::int64_t before = engine.frameCount();
        SceneObject* truck = engine.findWithTag("Player");
        const Vec3 start = truck ? truck->position() : Vec3{};
        SteppedFrames frames(engine);
        int stepped = 0;
        // Full throttle for three seconds of real time, turning for the second one.
        for (int i = 0; stepped < 180; ++i) {
            const int step = stepped;
            stepped += frames.frame(1.0 / hz, {[&engine, step](bool) {
                                                   engine.input().setAxis("Vertical", 1);
                                                   engine.input().setAxis(
                                                       "Horizontal", step >= 60 && step < 120 ? 1.0f : 0.0f);
                                               },
                                               {},
                                               {}});
        }
        EXPECT_NE(truck, nullptr);
        EXPECT_GT(truck ? Vec3::distance(truck->position(), start) : 0.0f, 5.0f) << "the truck drove off";
        return Outcome{engine.frameCount() - before, truck ? truck->position() : Vec3{},
                       journalOf(engine, "game")};
    };
    const Outcome at60 = play(60);
    for (double hz : {30.0, 144.0}) {
        const Outcome o = play(hz);
        EXPECT_EQ(o.frames, at60.frames) << hz << " Hz";
        // Bit for bit: the same steps of the same length with the same input.
        EXPECT_EQ(o.truck, at60.truck) << hz << " Hz";
        EXPECT_EQ(o.game, at60.game) << hz << " Hz";
    }
}

TEST(SteppedFrames, AShownFrameDrawsOnlyItsLastStepAndAFrameWithoutOneRedraws) {
    PlayedLevel level;
    ASSERT_TRUE(level.start());
    Engine& engine = level.engine();
    int begun = 0, redrawn = 0;
    ASSERT_EQ(engine.setPresentation(std::make_unique<CountingBackend>(&begun)), "");
    SteppedFrames frames(engine);
    const SteppedFrames::Calls calls{{}, {}, [&redrawn] { ++redrawn; }};
    EXPECT_EQ(frames.frame(1.0 / 20, calls), 3);  // three steps, one drawn
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(redrawn, 0);
    EXPECT_EQ(frames.frame(1.0 / 200, calls), 0);  // none: the last one again
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(redrawn, 1);
    EXPECT_TRUE(engine.drawing());
    engine.setPresentation(nullptr);
}

TEST(SteppedFrames, ObjectsAreDrawnBetweenTheirLastTwoPoses) {
    PlayedLevel level;
    ASSERT_TRUE(level.start());
    Engine& engine = level.engine();
    SteppedFrames frames(engine);
    SceneObject* truck = engine.findWithTag("Player");
    ASSERT_NE(truck, nullptr);
    auto throttle = [&engine](bool) { engine.input().setAxis("Vertical", 1); };
    for (int i = 0; i < 90; ++i) frames.frame(1.0 / 60, {throttle, {}, {}});
    // At 144 Hz each shown frame lies between the pose before the last step and the last one.
    float lastBlend = -1;
    for (int i = 0; i < 40; ++i) {
        if (frames.frame(1.0 / 144, {throttle, {}, {}}) > 0) lastBlend = -1;
        const float blend = engine.poses().blend();
        EXPECT_GT(blend, lastBlend) << i;  // moving on while no step runs
        lastBlend = blend;
        engine.poses().setBlend(0);
        const Vec3 before = engine.poses().position(*truck);
        engine.poses().setBlend(blend);
        const Vec3 now = truck->position(), drawn = engine.poses().position(*truck);
        const float span = Vec3::distance(before, now);
        ASSERT_GT(span, 0.0f) << i;
        EXPECT_NEAR(Vec3::distance(drawn, before), span * blend, 1e-3f) << i;
        EXPECT_NEAR(Vec3::distance(drawn, now), span * (1 - blend), 1e-3f) << i;
        EXPECT_LE(Quat::angle(engine.poses().rotation(*truck), truck->rotation()), 5.0f) << i;
    }
    // Without tracking, an object is drawn where it is.
    engine.poses().setTracking(false);
    EXPECT_EQ(engine.poses().position(*truck), truck->position());
}

TEST(PoseHistory, BlendsFromThePoseBeforeToTheLastAndKnowsNewObjects) {
    Engine engine;
    engine.registerScene("S", [](Engine&) {});
    engine.loadScene("S");
    engine.runFrame();
    engine.poses().setTracking(true);
    SceneObject& o = engine.createObject("Mover");
    o.setPosition({0, 0, 0});
    o.setRotation(Quat::identity());
    engine.runFrame();
    engine.poses().setBlend(0.5f);
    EXPECT_EQ(engine.poses().position(o), (Vec3{0, 0, 0}));  // new: no pose before
    o.setPosition({2, 0, 4});
    o.setRotation(Quat::angleAxis(90, {0, 1, 0}));
    engine.runFrame();
    struct Case {
        float blend;
        Vec3 at;
        float degreesFromStart;
    };
    for (const Case& c : {Case{0, {0, 0, 0}, 0}, Case{0.25f, {0.5f, 0, 1}, 22.5f}, Case{0.5f, {1, 0, 2}, 45},
                          Case{1, {2, 0, 4}, 90}, Case{7, {2, 0, 4}, 90}, Case{-3, {0, 0, 0}, 0}}) {
        engine.poses().setBlend(c.blend);
        const Vec3 p = engine.poses().position(o);
        EXPECT_NEAR(Vec3::distance(p, c.at), 0, 1e-5f) << c.blend;
        EXPECT_NEAR(Quat::angle(engine.poses().rotation(o), Quat::identity()), c.degreesFromStart, 0.5f)
            << c.blend;
    }
    // The short way round: q and -q are one rotation, and nothing turns between them.
    const Quat q = Quat::angleAxis(30, {0, 1, 0});
    EXPECT_NEAR(Quat::angle(blendRotation(q, {-q.w, -q.x, -q.y, -q.z}, 0.5f), q), 0, 0.5f);
}

}  // namespace
}  // namespace haulroad::present
