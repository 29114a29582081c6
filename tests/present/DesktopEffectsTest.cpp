// The desktop performing the game's effects: links, ads, shares, reminders, quitting, and the
// sound of each audio source as the game plays it (a looping clip, a one-shot, volume, stop).
#include "present/DesktopEffects.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "present/AudioBackend.h"
#include "present/DesktopOverlays.h"
#include "support/TestWorld.h"

namespace haulroad::present {
namespace {

// What the sound device was asked to do, call by call.
class RecordingAudio final : public AudioBackend {
  public:
    // One line of text for each call, so a test compares both the order and the arguments in a
    // single check.
    std::vector<std::string> calls;
    // Gives lines such as "start #3 theme.ogg 0.75 loop". The folder is dropped, so
    // "music/theme.ogg" shows as "theme.ogg".
    void startVoice(Voice v, const std::filesystem::path& f, float volume, bool loop) override {
        calls.push_back(text("start", v, f.filename().string(), volume) + (loop ? " loop" : " once"));
    }
    void stopVoice(Voice v) override { calls.push_back("stop #" + std::to_string(v)); }
    void setVoiceVolume(Voice v, float volume) override { calls.push_back(text("volume", v, "", volume)); }
    // A one-shot is given no voice, so it is written as #0.
    void playOnce(const std::filesystem::path& f, float volume) override {
        calls.push_back(text("once", 0, f.filename().string(), volume));
    }

  private:
    // The stream's default format prints 1.0f as "1" and 0.3f as "0.3", and the expected strings
    // rely on that.
    static std::string text(const char* what, Voice v, const std::string& file, float volume) {
        std::ostringstream s;
        s << what << " #" << v << (file.empty() ? "" : " ") << file << " " << volume;
        return s.str();
    }
};

// The effects are declared last because they are built from the members above and must be
// destroyed before them. The journal is the one of the engine in the base class, which exists by
// then.
class EffectsTest : public test::TestWorld {
  protected:
    Journal& journal = engine.journal();
    DesktopOverlays overlays;
    RecordingAudio audio;
    // The test's clock. The effects read it through the lambda at the time of the call, so a test
    // moves time by assigning to it.
    double now = 0;
    DesktopEffects effects{journal, overlays, &audio, [this] { return now; }};
};

TEST_F(EffectsTest, OnlyWebLinksReachTheSystem) {
    std::vector<std::string> opened;
    effects.setLinkOpener([&](const std::string& u) { opened.push_back(u); });
    // The two web links stand at the ends of the list, so the check also shows that a refused link
    // doesn't stop the next one.
    for (const char* url :
         {"http://example.org/a", "file:///etc/passwd", "xdg-open; rm -rf ~", "https://example.org/b"})
        services.device.openLink(url);
    EXPECT_EQ(opened, (std::vector<std::string>{"http://example.org/a", "https://example.org/b"}));
}

TEST_F(EffectsTest, AnAdShowsUntilItClosesOrItsTimeRunsOut) {
    now = 10;
    sims.thirdAds.setLoadFrames(1);
    sims.thirdAds.initialize("1", false);
    // The load was set to take one frame, so three leave room for it to finish before the ad is
    // shown.
    for (int i = 0; i < 3; ++i) sims.advanceFrame();
    sims.thirdAds.show();
    EXPECT_TRUE(overlays.adShowing(10));
    // The time is an argument, so the limit can be checked without moving the clock: an ad begun
    // at 10 is over exactly at 10 + kAdSeconds.
    EXPECT_FALSE(overlays.adShowing(10 + DesktopOverlays::kAdSeconds));
    now = 11;
    // Runs as many frames as the simulated SDK keeps an ad up, so that it reports the close by
    // itself.
    for (int i = 0; i < sims.thirdAds.showFrames(); ++i) sims.advanceFrame();
    EXPECT_FALSE(overlays.adShowing(11)) << "the SDK reported it closed";
}

TEST_F(EffectsTest, QuitIsNoticedAndTheEffectsLeaveTheJournalWithTheirPerformer) {
    services.device.quit();
    EXPECT_TRUE(effects.quitAsked());
    {
        // The journal outlives the performer, whose inner scope ends first. With no audio and an
        // empty clock, this performer is only built and destroyed.
        Journal other;
        { DesktopEffects gone(other, overlays, nullptr, {}); }
        EXPECT_EQ(other.effects().performer(), nullptr) << "a destroyed performer is not called";
    }
}

TEST_F(EffectsTest, ASendIntentBecomesADialogWithItsSubjectAndText) {
    AndroidBridge& a = sims.android;
    AndroidClass cls = a.findClass("android.content.Intent");
    AndroidObject intent = a.newObject(cls);
    a.call(intent, "setAction", {std::string("android.intent.action.SEND")});
    a.call(intent, "putExtra", {std::string("android.intent.extra.SUBJECT"), std::string("Haulroad")});
    a.call(intent, "putExtra", {std::string("android.intent.extra.TEXT"), std::string("Play it")});
    // The calls before this one merely fill in the intent; starting it is what hands it over to be
    // shown.
    a.call(a.currentActivity(), "startActivity", {intent});
    EXPECT_TRUE(overlays.shareShowing());
    EXPECT_EQ(overlays.shareSubject(), "Haulroad");
    EXPECT_EQ(overlays.shareText(), "Play it");
}

// A reminder is for the day it is due: setting it puts nothing on the screen of the game.
TEST_F(EffectsTest, SettingAReminderShowsNothing) {
    now = 5;
    services.notifications.schedule(43200, "Haulroad", "Your reward is ready", NotificationIcon::Bell, {});
    EXPECT_EQ(overlays.toastCount(5), 0u);
}

// The game's sources in an engine whose journal this performer serves.
class SoundTest : public ::testing::Test {
  protected:
    // The initialiser uses the engine, the overlays and the audio, so they have to be declared
    // before the effects. The clock stands still at 0, as no sound test depends on time.
    SoundTest() : effects(engine.journal(), overlays, &audio, [] { return 0.0; }) {
        music = engine.createObject("SoundManager").addComponent<AudioSource>();
        music->clip = clip("theme", 90.0f, "music/theme.ogg");
        music->loop = true;
        truck = engine.createObject("Truck").addComponent<AudioSource>();
        truck->clip = clip("horn", 1.0f, "sfx/horn.wav");
        engine.runFrame();
    }
    // Written in the recorder's form, so it can be put straight into the expected lines. The ids
    // come from the sources themselves, so no test assumes their values.
    std::string id(const AudioSource* s) const { return "#" + std::to_string(s->soundId()); }
    /// A clip as the catalogue makes it: with the file it was read from (none for "").
    static std::shared_ptr<AudioClip> clip(const std::string& name, float seconds, const std::string& file) {
        auto c = std::make_shared<AudioClip>(name, seconds);
        if (!file.empty()) c->setFile(file);
        return c;
    }

    Engine engine;
    DesktopOverlays overlays;
    RecordingAudio audio;
    DesktopEffects effects;
    AudioSource* music = nullptr;
    AudioSource* truck = nullptr;
};

TEST_F(SoundTest, ALoopingClipAndAOneShotPlayAsTheGameSetThem) {
    music->volume = 0.75f;  // the menu's music volume
    music->play();
    // The one-shot has its own clip and must not take the place of the horn, which still starts
    // next on the truck's own voice.
    truck->playOneShot(clip("clapping", 2.0f, "sfx/clapping.wav"));
    truck->play();  // its clip does not loop
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"start " + id(music) + " theme.ogg 0.75 loop",
                                                     "once #0 clapping.wav 1",
                                                     "start " + id(truck) + " horn.wav 1 once"}));
}

TEST_F(SoundTest, VolumeAndStopReachOnlyTheirOwnSource) {
    music->play();
    truck->play();
    // Drops the two start lines, leaving what happens from here on.
    audio.calls.clear();
    music->volume = 0.3f;  // the gameplay scene turns the music down while it plays
    // The new volume is expected ahead of the stop, so it has to go out by the end of this frame.
    // The truck plays too, but its volume hasn't changed and so no line is expected for it.
    engine.runFrame();
    truck->stop();
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"volume " + id(music) + " 0.3", "stop " + id(truck)}));
}

TEST_F(SoundTest, AClipWithoutASoundFileSilencesItsSourceAndNothingElse) {
    music->play();
    audio.calls.clear();
    // The theme is still sounding when its clip is replaced. Playing a clip with no file must stop
    // that voice, or the old music would go on under the new clip.
    music->clip = clip("made in code", 1.0f, "");
    music->play();
    // A one-shot with no file asks nothing of the device, so the stop is the one line expected.
    truck->playOneShot(clip("made in code", 1.0f, ""));
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"stop " + id(music)}));
}

}  // namespace
}  // namespace haulroad::present
