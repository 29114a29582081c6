// What an audio source tells the performer of its effects: which source plays, with the volume,
// loop flag and pitch the game set, a stop of that source alone, one-shots, and a volume changed
// while the clip plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"

namespace haulroad {
namespace {

// One call to the performer, flattened so that calls of different kinds fit in one ordered list
// and compare as whole records. Fields that a call does not carry are filled with an empty clip, 0
// or false, and expected records must do the same.
struct Heard {
    std::string what;
    SoundSourceId source;
    std::string clip;
    float volume;
    float pitch;
    bool loop;
    bool operator==(const Heard&) const = default;
};

// Lets GoogleTest print a mismatch legibly: a looping start from source 3 reads "start #3 theme
// v0.75 p1 loop".
std::ostream& operator<<(std::ostream& os, const Heard& h) {
    return os << h.what << " #" << h.source << " " << h.clip << " v" << h.volume << " p" << h.pitch
              << (h.loop ? " loop" : "");
}

// Appends each call in the order it arrives, so a test can check sequence as well as content.
class Listener final : public Effects {
  public:
    std::vector<Heard> heard;
    void soundStarted(const SoundStart& s) override {
        heard.push_back({"start", s.source, s.clip, s.volume, s.pitch, s.loop});
    }
    void soundStopped(SoundSourceId id) override { heard.push_back({"stop", id, "", 0, 0, false}); }
    void soundVolumeChanged(SoundSourceId id, float v) override {
        heard.push_back({"volume", id, "", v, 0, false});
    }
    void oneShotPlayed(const OneShotSound& s) override {
        heard.push_back({"oneshot", s.source, s.clip, s.volume, s.pitch, false});
    }
};

class AudioSourceEffectsTest : public ::testing::Test {
  protected:
    // The performer is attached before the sources exist, so no call is missed. The two sources
    // differ in volume, loop flag and pitch, which makes a value taken from the wrong source
    // visible.
    void SetUp() override {
        engine.journal().effects().setPerformer(&listener);
        music = engine.createObject("music").addComponent<AudioSource>();
        music->clip = std::make_shared<AudioClip>("theme", 2.0f);
        music->loop = true;
        music->volume = 0.75f;
        horn = engine.createObject("horn").addComponent<AudioSource>();
        horn->clip = std::make_shared<AudioClip>("horn", 0.5f);
        horn->pitch = 1.5f;
        engine.runFrame();
    }
    // The listener is declared after the engine and therefore destroyed before it; detaching here
    // keeps the engine from holding a dead pointer while it shuts down.
    void TearDown() override { engine.journal().effects().setPerformer(nullptr); }

    // The journal's own record of sound, read separately from what the listener heard.
    std::vector<std::string> soundLines() {
        std::vector<std::string> out;
        for (const auto& e : engine.journal().entries())
            if (e.kind == "sound") out.push_back(e.text);
        return out;
    }

    Engine engine;
    Listener listener;
    AudioSource* music = nullptr;
    AudioSource* horn = nullptr;
};

// The stop must carry the horn's id and come without one for the music. The journal line for it is
// a bare "stop", so only the listener can tell whose it was.
TEST_F(AudioSourceEffectsTest, EachSourcePlaysAndStopsOnItsOwn) {
    ASSERT_NE(music->soundId(), horn->soundId());
    music->play();
    horn->play();
    horn->stop();
    const SoundSourceId m = music->soundId(), h = horn->soundId();
    EXPECT_EQ(listener.heard, (std::vector<Heard>{{"start", m, "theme", 0.75f, 1.0f, true},
                                                  {"start", h, "horn", 1.0f, 1.5f, false},
                                                  {"stop", h, "", 0, 0, false}}));
    EXPECT_EQ(soundLines(), (std::vector<std::string>{"play theme", "play horn", "stop"}));
}

// The one-shot takes the source's volume of 0.75 but is reported without the loop flag, although
// the music itself loops.
TEST_F(AudioSourceEffectsTest, AOneShotCarriesTheSourceAndLeavesItsClipPlaying) {
    music->play();
    music->playOneShot(std::make_shared<AudioClip>("clapping", 2.0f));
    ASSERT_EQ(listener.heard.size(), 2u);
    EXPECT_EQ(listener.heard[1], (Heard{"oneshot", music->soundId(), "clapping", 0.75f, 1.0f, false}));
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioSourceEffectsTest, AVolumeSetWhileTheClipPlaysReachesIt) {
    struct Case {
        const char* what;
        bool playing;
        float newVolume;
        std::size_t volumeCalls;
    };
    for (const Case& c : {Case{"playing, changed", true, 0.3f, 1}, Case{"playing, unchanged", true, 0.75f, 0},
                          Case{"not playing", false, 0.3f, 0}}) {
        SCOPED_TRACE(c.what);
        listener.heard.clear();
        music->volume = 0.75f;
        if (c.playing) music->play();
        // Runs a frame at the old volume first, so the assignment below is a change made during
        // play and not part of the start.
        engine.runFrame();
        music->volume = c.newVolume;
        engine.runFrame();
        engine.runFrame();  // told once, not every frame
        std::size_t calls = 0;
        for (const Heard& h : listener.heard) {
            if (h.what != "volume") continue;
            ++calls;
            EXPECT_EQ(h.source, music->soundId());
            EXPECT_FLOAT_EQ(h.volume, c.newVolume);
        }
        EXPECT_EQ(calls, c.volumeCalls);
        // Leaves the source silent for the next case; "not playing" depends on it, as it never
        // calls play itself.
        music->stop();
    }
    // Volume changes go to the performer but must leave no line of kind "sound" in the journal.
    for (const std::string& line : soundLines()) EXPECT_EQ(line.find("volume"), std::string::npos) << line;
}

}  // namespace
}  // namespace haulroad
