// The world's sounds as the window's sound performer is asked to play them, from a run of game
// states: the drone's pitch follows the speed, a splash on entering water, cargo loaded and
// unloaded, a crash, a brake, the countdown's warning from 0:10, and silence while paused or muted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "present/WorldSounds.h"

namespace haulroad::present {
namespace {

// What the performer was asked, one line a call.
class RecordingEffects final : public Effects {
  public:
    void soundStarted(const SoundStart& s) override {
        calls.push_back("start " + s.clip + (s.loop ? " loop" : ""));
        pitches.push_back(s.pitch);
    }
    void soundStopped(SoundSourceId) override { calls.push_back("stop"); }
    void soundPitchChanged(SoundSourceId, float pitch) override { pitches.push_back(pitch); }
    void oneShotPlayed(const OneShotSound& s) override { calls.push_back("once " + s.clip); }

    int count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call ? 1 : 0;
        return n;
    }
    std::vector<std::string> calls;
    std::vector<float> pitches;
};

WorldSoundBank bank() {
    WorldSoundBank b;
    for (WorldSoundClip* c : {&b.engine, &b.brake, &b.crash, &b.splash, &b.load, &b.unload, &b.warning})
        c->file = "x.wav";
    b.engine.name = "engine";
    b.brake.name = "brake";
    b.crash.name = "crash";
    b.splash.name = "splash";
    b.load.name = "load";
    b.unload.name = "unload";
    b.warning.name = "warning";
    return b;
}

class WorldSoundsTest : public ::testing::Test {
  protected:
    // One frame of 1/60 s with the state as it is now.
    void frame() {
        t += 1.0 / 60;
        sounds.update(view, t);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    RecordingEffects out;
    WorldSounds sounds{out, bank()};
    GameStateView view;
    double t = 0;
    void SetUp() override { view.hasTruck = true; }
};

TEST_F(WorldSoundsTest, TheDroneLoopsAndItsPitchRisesWithSpeed) {
    frame();
    ASSERT_EQ(out.calls, std::vector<std::string>{"start engine loop"});
    for (float speed = 0; speed <= 20; speed += 0.5f) {
        view.truckSpeed = speed;
        frame();
    }
    ASSERT_GT(out.pitches.size(), 10u);
    for (std::size_t i = 1; i < out.pitches.size(); ++i) EXPECT_GT(out.pitches[i], out.pitches[i - 1]);
    EXPECT_NEAR(out.pitches.front(), sounds.enginePitch(0), 1e-6);
    EXPECT_NEAR(out.pitches.back(), bank().topPitch, 1e-6);  // beyond the top speed it stays there
    EXPECT_EQ(out.count("start engine loop"), 1);            // pitched, never restarted
}

TEST_F(WorldSoundsTest, EachEventPlaysItsSoundOnce) {
    frames(2);
    const struct {
        const char* what;
        void (*change)(GameStateView&);
        const char* sound;
    } cases[] = {
        {"entering water",
         [](GameStateView& v) {
             v.waterEnteredFrame = 120;
             v.truckInWater = true;
         },
         "once splash"},
        {"a stand loading", [](GameStateView& v) { v.standWork = StandWork::Loading; }, "once load"},
        {"a stand unloading", [](GameStateView& v) { v.standWork = StandWork::Unloading; }, "once unload"},
        {"a failure object hit", [](GameStateView& v) { v.failure = FailureCause::FailureObject; },
         "once crash"},
    };
    for (const auto& c : cases) {
        out.calls.clear();
        c.change(view);
        frames(30);
        EXPECT_EQ(out.count(c.sound), 1) << c.what;
    }
    // Failing to the clock or to water is no crash.
    view = {};
    view.hasTruck = true;
    frames(2);
    out.calls.clear();
    view.failure = FailureCause::TimeUp;
    frames(10);
    EXPECT_EQ(out.count("once crash"), 0);
}

TEST_F(WorldSoundsTest, SlowingHardSquealsAndStoppingDeadIsACrash) {
    const struct {
        float perFrame;  // m/s lost each frame, from 12 m/s
        int brakes, crashes;
    } cases[] = {
        {1.5f / 60, 0, 0},  // coasting
        {9.0f / 60, 1, 0},  // the brake, once however long it is held under its gap
        {12.0f, 0, 1},      // into a wall: from 12 m/s to nothing in a frame
    };
    for (const auto& c : cases) {
        view.truckSpeed = 12;
        frames(120);
        out.calls.clear();
        for (int i = 0; i < 40 && view.truckSpeed > 0; ++i) {
            view.truckSpeed = std::max(0.0f, view.truckSpeed - c.perFrame);
            frame();
        }
        EXPECT_EQ(out.count("once brake"), c.brakes) << c.perFrame;
        EXPECT_EQ(out.count("once crash"), c.crashes) << c.perFrame;
    }
}

TEST_F(WorldSoundsTest, TheCountdownWarnsEachSecondFromTenSecondsLeft) {
    view.countdown = {true, 0, 12, true};
    std::vector<int> warnedAt;
    for (int s = 12; s >= 0; --s) {
        view.countdown.seconds = s;
        const int before = out.count("once warning");
        frames(60);
        if (out.count("once warning") > before) warnedAt.push_back(s);
    }
    EXPECT_EQ(warnedAt, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // A minute and ten seconds left is not the last ten seconds, nor is a stopped clock.
    out.calls.clear();
    view.countdown = {true, 1, 10, true};
    frames(60);
    view.countdown = {true, 0, 9, false};
    frames(60);
    EXPECT_EQ(out.count("once warning"), 0);
}

TEST_F(WorldSoundsTest, PausedOrMutedTheWorldIsSilentAndWhatHappenedMeanwhileIsNotPlayedLater) {
    view.truckSpeed = 8;
    frames(5);
    for (bool paused : {true, false}) {
        out.calls.clear();
        view.paused = paused;
        view.soundOn = paused;  // paused with the sound on, then muted while playing
        frames(2);
        EXPECT_EQ(out.calls, std::vector<std::string>{"stop"}) << (paused ? "paused" : "muted");
        view.waterEnteredFrame += 100;
        view.standWork = view.standWork == StandWork::Loading ? StandWork::None : StandWork::Loading;
        view.countdown = {true, 0, 5, true};
        frames(30);
        EXPECT_EQ(out.calls, std::vector<std::string>{"stop"});
        view.paused = false;
        view.soundOn = true;
        frames(2);
        EXPECT_EQ(out.calls, (std::vector<std::string>{"stop", "start engine loop"}));
    }
}

TEST_F(WorldSoundsTest, NoTruckOrALostLevelStopsTheDrone) {
    frames(2);
    view.outcome = LevelOutcome::Failed;
    frames(2);
    view.outcome = LevelOutcome::Open;
    view.hasTruck = false;
    frames(2);
    EXPECT_EQ(out.calls, (std::vector<std::string>{"start engine loop", "stop"}));
}

}  // namespace
}  // namespace haulroad::present
