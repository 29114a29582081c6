// The boot of the persistent sound manager and its music and one-shot rules.
#include "core/SoundManager.h"

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "platform/engine/AudioSource.h"

namespace haulroad {
namespace {

// Drives a sound manager that shares one object with an audio source and checks the result in two
// places: the state of the source and the engine's journal of scene, sound and log entries. The
// journal lists are compared whole and in order, so an extra, missing or misplaced entry fails a
// test. The boot test runs frames because the instance and the scene load depend on them; the
// playback tests call the manager directly and run none.
class SoundManagerTest : public test::CoreTest {
  protected:
    SoundManagerTest() {
        engine.registerScene("MainMenu", [](Engine& e) { e.createObject("menu"); });
        SceneObject& o = engine.createObject("Sound");
        // The source goes on before the manager, which looks for it while being added; in the
        // other order the manager would log a missing AudioSource.
        source = o.addComponent<AudioSource>();
        manager = o.addComponent<SoundManager>();
        manager->first_gameplay_sound = first;
        manager->second_gameplay_sound = second;
        manager->clapping = clap;
        manager->button_sound_clip = click;
    }

    std::shared_ptr<AudioClip> first = std::make_shared<AudioClip>("first", 100.0f);
    std::shared_ptr<AudioClip> second = std::make_shared<AudioClip>("second", 100.0f);
    std::shared_ptr<AudioClip> clap = std::make_shared<AudioClip>("clap", 2.0f);
    std::shared_ptr<AudioClip> click = std::make_shared<AudioClip>("click", 0.1f);
    AudioSource* source = nullptr;
    SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, BootMakesTheInstancePersistentAndLoadsTheMainMenuAtOnce) {
    EXPECT_EQ(manager->audio_source.get(), source) << "found when the object is created";
    EXPECT_FALSE(SoundManager::Instance) << "set only before the first frame";
    engine.runFrame();
    EXPECT_EQ(SoundManager::Instance.get(), manager);
    EXPECT_TRUE(manager->object().isPersistent());
    EXPECT_EQ(entries("scene"), (std::vector<std::string>{"load MainMenu"})) << "not a background load";
    // The load requested in the first frame shows as the active scene only after a second one.
    engine.runFrame();
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");
    EXPECT_EQ(SoundManager::Instance.get(), manager) << "survives the load";
}

TEST_F(SoundManagerTest, TrackRestartsAndOneShotsKeepTheMusicClip) {
    manager->StartGamePlaySound();
    manager->StartGamePlaySound();
    manager->ButtonSound();
    manager->StartclappingSound();
    EXPECT_EQ(source->clip, first);
    EXPECT_TRUE(source->isPlaying());
    manager->StartSecondGamePlaySound();
    EXPECT_EQ(source->clip, second);
    manager->StopGamePlaySound();
    EXPECT_FALSE(source->isPlaying());
    // The second start logs another "play first", so a playing track restarts. Switching to the
    // second track logs no "stop"; the only one comes from StopGamePlaySound.
    EXPECT_EQ(entries("sound"), (std::vector<std::string>{"play first", "play first", "oneshot click",
                                                          "oneshot clap", "play second", "stop"}));
}

TEST_F(SoundManagerTest, DisabledSourcePlaysNothingNotEvenOneShots) {
    source->setEnabled(false);
    manager->StartGamePlaySound();
    manager->ButtonSound();
    manager->StartclappingSound();
    EXPECT_TRUE(entries("sound").empty());
    source->setEnabled(true);
    manager->ButtonSound();
    // Only the click made after enabling is listed: calls skipped while the source was disabled
    // are not replayed.
    EXPECT_EQ(entries("sound"), (std::vector<std::string>{"oneshot click"}));
}

TEST_F(SoundManagerTest, EmptyClipsPlayNothingAndLeaveNoTrackPlaying) {
    manager->StartSecondGamePlaySound();
    manager->first_gameplay_sound = nullptr;
    manager->button_sound_clip = nullptr;
    manager->StartGamePlaySound();
    manager->ButtonSound();
    EXPECT_FALSE(source->isPlaying()) << "the empty track replaces the one that played";
    // No test line calls StopGamePlaySound here, so the "stop" comes from starting the empty first
    // track. The empty button clip adds no entry.
    EXPECT_EQ(entries("sound"), (std::vector<std::string>{"play second", "stop"}));
    EXPECT_TRUE(entries("log").empty());
}

TEST(SoundManagerWiringTest, MissingAudioSourceIsLoggedAndEveryCallIsSkipped) {
    Engine engine;
    auto* manager = engine.createObject("Bare").addComponent<SoundManager>();
    EXPECT_TRUE(engine.journal().contains("log", "no AudioSource"));
    manager->StartGamePlaySound();
    manager->ButtonSound();
    manager->StopGamePlaySound();
    EXPECT_TRUE(engine.journal().contains("log", "audio_source is missing; ButtonSound skipped."));
    EXPECT_FALSE(engine.journal().contains("sound", ""));
}

}  // namespace
}  // namespace haulroad
