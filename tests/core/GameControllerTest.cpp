// The gameplay controller in a small gameplay scene: set-up per mode, the countdown table, the
// button commands, sound on and off, the track changer and the completion count-up.
#include "core/GameController.h"
#include "core/LevelLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CoreFixture.h"
#include "core/PrefsKeys.h"
#include "core/SoundManager.h"
#include "missions/TimeCounter.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/UiButton.h"
#include "platform/engine/UiText.h"

namespace haulroad {
namespace {

// Builds a small gameplay scene around a real GameController and checks what the controller does
// to it. The constructor registers the scenes and boots the engine; each load of GamePlay then
// runs build, which creates the objects, wires them into the controller and records them in s. A
// test writes the stored level and other preferences first, enters the scene in a mode, sends
// commands and reads back object states, preferences and journal entries. The order matters,
// because set-up reads the mode and the stored level while the scene loads.
constexpr std::int32_t kSummerLevels = 10;
constexpr std::int32_t kWinterLevels = 16;
// 9:09 equals no limit the tests expect from the table, so a timer still showing it was left alone
// by the controller.
constexpr float kAuthorMinutes = 9;
constexpr float kAuthorSeconds = 9;

// The objects of the test's gameplay scene, as the builder made them.
struct Layout {
    GameController* gc = nullptr;
    TimeCounter* timer = nullptr;
    SceneObject* env = nullptr;
    SceneObject* truck = nullptr;
    SceneObject* levels = nullptr;
    SceneObject* timed = nullptr;
    SceneObject* free = nullptr;
    SceneObject* timers = nullptr;
    SceneObject* canvas = nullptr;
    SceneObject* pause = nullptr;
    SceneObject* loading = nullptr;
    SceneObject* meter = nullptr;
    UiText* coins = nullptr;
    SceneObject* drive = nullptr;
    UiButton* reward = nullptr;
    // Looked up on each call, and valid only once build has made the truck.
    RigidBody* body() const { return truck->component<RigidBody>(); }
};

// Level k (1-based) of a container has its start marker at (k, 0, 2k), turned 10k degrees about y.
SceneObject& addLevels(Engine& e, SceneObject& container, std::int32_t count, const std::string& prefix) {
    for (std::int32_t k = 1; k <= count; ++k) {
        SceneObject& level = e.createObject(prefix + std::to_string(k), &container);
        // Levels start switched off, so whichever one activeChildren reports later was switched on
        // by the controller.
        level.setActive(false);
        SceneObject& start = e.createObject("Start", &level);
        start.setLocalPosition({float(k), 0, 2.0f * float(k)});
        start.setLocalEulerAngles({0, 10.0f * float(k), 0});
    }
    return container;
}

// Holds one engine per test with a persistent music manager. The members in s point into the
// gameplay scene built last, so a test that reloads GamePlay reads the new objects through the
// same names.
class GameControllerTest : public test::CoreTest {
  protected:
    GameControllerTest() {
        engine.registerScene("MainMenu", [](Engine& e) { e.createObject("menu"); });
        // The builder captures the fixture, so each load of GamePlay refills s and takes the
        // stated limits as they are at that moment.
        engine.registerScene("GamePlay", [this](Engine& e) { build(e); });
        SceneObject& sound = engine.createObject("Sound");
        music = sound.addComponent<AudioSource>();
        manager = sound.addComponent<SoundManager>();
        // The clips are declared further down with initialisers, which have already run when the
        // constructor's body starts.
        manager->first_gameplay_sound = first;
        manager->button_sound_clip = click;
        engine.runFrames(2);  // boot: the manager persists and the main menu is loaded
    }

    void build(Engine& e) {
        // Drops the pointers of the scene before, so a field that build does not fill stays null
        // instead of pointing at an old object.
        s = Layout{};
        SceneObject& c = e.createObject("Controller");
        s.gc = c.addComponent<GameController>();
        s.timer = c.addComponent<TimeCounter>();
        // The timer starts disabled, so a test that finds it enabled knows the controller started
        // it.
        s.timer->setEnabled(false);
        s.timer->Minutes = kAuthorMinutes;
        s.timer->Seconds = kAuthorSeconds;
        // Creates an object that is switched off, so the tests can tell what the controller
        // switches on.
        auto inactive = [&](const std::string& name) {
            SceneObject& o = e.createObject(name);
            o.setActive(false);
            return &o;
        };
        s.env = inactive("Env");
        s.truck = inactive("Truck");
        s.truck->setTag("Player");
        s.truck->addComponent<RigidBody>();
        s.truck->addComponent<AudioSource>();
        s.levels = &addLevels(e, *inactive("LevelsMode"), kSummerLevels, "Summer");
        s.timed = &addLevels(e, *inactive("TimeLapMode"), kWinterLevels, "Winter");
        // Stated levels count from 1 and children from 0, so level 16 is child 15. With 0 no level
        // gets a LevelLayout at all.
        if (SceneObject* level = statedLevel > 0 ? s.timed->child(std::size_t(statedLevel - 1)) : nullptr) {
            LevelLayout* layout = level->addComponent<LevelLayout>();
            layout->timeLimitMinutes = statedMinutes;
            layout->timeLimitSeconds = statedSeconds;
        }
        s.free = &addLevels(e, *inactive("FreeMode"), 0, "");
        // Free mode has no levels, so its start marker hangs directly under the container as child
        // 0.
        SceneObject& freeStart = e.createObject("Start", s.free);
        freeStart.setLocalPosition({-5, 0, -7});
        s.timers = inactive("Timers");
        s.canvas = &e.createObject("CanvessTemp");
        s.pause = inactive("PausePannel");
        s.loading = inactive("Loading");
        s.meter = &e.createObject("Meter");
        s.coins = e.createObject("CoinsText").addComponent<UiText>();
        s.drive = inactive("DriveButton");
        s.reward = e.createObject("RewardButton").addComponent<UiButton>();
        // Binds the button to the controller by type and operation name, so a click reaches
        // SetCompleteReward the way a press would.
        s.reward->addBinding(&c, "GameController", "SetCompleteReward");

        GameController& gc = *s.gc;
        gc.Env = s.env;
        gc.Trucks = s.truck;
        gc.LevelsMode = s.levels;
        gc.TimeLapMode = s.timed;
        gc.FreeMode = s.free;
        gc.Timers = s.timers;
        gc.CanvessTemp = s.canvas;
        gc.PausePannel = s.pause;
        gc.Loading = s.loading;
        gc.meterchange = s.meter;
        gc.CoinsTextCounter = s.coins;
        gc.DriveButton = s.drive;
        gc.CompleteRewardButton = s.reward;
    }

    /// The timed level (1-based; 0: none) whose file states a time limit, and that limit.
    std::int32_t statedLevel = 0, statedMinutes = -1, statedSeconds = -1;

    /// Loads the gameplay scene in `mode` and runs its first frame (created and started hooks).
    void enterGamePlay(std::int32_t mode) {
        // The mode is set before the load because the controller chooses its set-up from it. A
        // test likewise has to write its stored level before calling this.
        LevelSelection::DecisionValue = mode;
        engine.loadScene("GamePlay");
        engine.runFrame();
        ASSERT_EQ(engine.activeSceneName(), "GamePlay");
        // Forgets everything logged during boot and set-up, so later journal checks see only what
        // the test itself causes. Tests that need a message from set-up load the scene by hand
        // instead.
        engine.journal().clear();
    }

    std::vector<std::string> activeChildren(const SceneObject& parent) const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < parent.childCount(); ++i) {
            // Uses each child's own switch, so the result does not depend on whether the parent is
            // active.
            if (parent.child(i)->activeSelf()) out.push_back(parent.child(i)->name());
        }
        return out;
    }

    // The position has to match exactly, while the rotation is compared as an angle, which allows
    // for rounding of up to 0.01 degrees.
    static void expectAt(const SceneObject& truck, const SceneObject& marker) {
        EXPECT_EQ(truck.position(), marker.position());
        EXPECT_LT(Quat::angle(truck.rotation(), marker.rotation()), 0.01f);
    }

    std::string timeShown() const {
        // Both parts are cut to whole numbers and not padded, so three minutes reads "3:0".
        return std::to_string(int(s.timer->Minutes)) + ":" + std::to_string(int(s.timer->Seconds));
    }

    // Tests compare clips by pointer, so these shared objects also identify which track the music
    // source holds.
    std::shared_ptr<AudioClip> first = std::make_shared<AudioClip>("first", 100.0f);
    std::shared_ptr<AudioClip> click = std::make_shared<AudioClip>("click", 0.1f);
    AudioSource* music = nullptr;
    SoundManager* manager = nullptr;
    Layout s;
};

TEST_F(GameControllerTest, LevelsModeStartsTheStoredLevelWithTheTruckFrozenOnItsMarker) {
    PrefsKeys::LevelNoSummer.write(prefs(), 3);
    // An odd time scale beforehand makes the later check for 1 prove that set-up restores it.
    engine.setTimeScale(0.5f);
    enterGamePlay(0);
    EXPECT_TRUE(s.env->activeSelf());
    EXPECT_TRUE(s.truck->activeSelf());
    EXPECT_TRUE(s.levels->activeSelf());
    EXPECT_EQ(activeChildren(*s.levels), (std::vector<std::string>{"Summer3"}));
    // Stored level 3 is child 2 of the container, and its only child is the marker at (3, 0, 6),
    // turned 30 degrees.
    expectAt(*s.truck, *s.levels->child(2)->child(0));
    EXPECT_TRUE(s.body()->isKinematic());
    EXPECT_FALSE(s.canvas->activeSelf());
    EXPECT_FALSE(s.timer->enabled());
    EXPECT_FALSE(s.timers->activeSelf());
    EXPECT_FALSE(s.timed->activeSelf());

    EXPECT_EQ(engine.timeScale(), 1.0f);
    EXPECT_EQ(engine.targetFrameRate(), 60);
    EXPECT_EQ(engine.screenSleepTimeout(), Engine::kNeverSleep);
    EXPECT_EQ(s.gc->timerobj.get(), s.timer);
    EXPECT_FLOAT_EQ(music->volume, 0.3f);
    EXPECT_TRUE(music->isPlaying()) << "\"sound\" 0 turns the music on";
    EXPECT_EQ(music->clip, first);
}

TEST_F(GameControllerTest, TimedModeShowsAndStartsTheCountdownOfTheLevel) {
    PrefsKeys::LevelNoWinter.write(prefs(), 2);
    enterGamePlay(1);
    EXPECT_EQ(activeChildren(*s.timed), (std::vector<std::string>{"Winter2"}));
    expectAt(*s.truck, *s.timed->child(1)->child(0));
    EXPECT_TRUE(s.body()->isKinematic());
    EXPECT_TRUE(s.timers->activeSelf());
    EXPECT_TRUE(s.timer->enabled());
    EXPECT_FALSE(s.canvas->activeSelf());
    EXPECT_FALSE(s.levels->activeSelf());
    EXPECT_EQ(timeShown(), "3:0");
    // At 60 frames a second, 70 frames are about 1.17 seconds: enough for one tick and too short
    // for a second.
    engine.runFrames(70);
    EXPECT_EQ(timeShown(), "2:59") << "the countdown runs";
}

TEST_F(GameControllerTest, FreeModeLeavesTheTruckDrivableAndTheCountdownOff) {
    // A stored summer level is present to show that free mode ignores it: the truck goes to the
    // free marker at (-5, 0, -7).
    PrefsKeys::LevelNoSummer.write(prefs(), 3);
    enterGamePlay(2);
    EXPECT_TRUE(s.free->activeSelf());
    expectAt(*s.truck, *s.free->child(0));
    EXPECT_FALSE(s.body()->isKinematic());
    EXPECT_TRUE(s.canvas->activeSelf()) << "kept as authored";
    EXPECT_FALSE(s.timer->enabled());
    EXPECT_FALSE(s.timers->activeSelf());
    EXPECT_FALSE(s.levels->activeSelf());
    EXPECT_FALSE(s.timed->activeSelf());
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(GameControllerTest, StoredLevelNamingNoLevelEndsTheSetUpAfterTheContainer) {
    // Covers the value just below the first level, one past the end, a negative one and both
    // integer limits. The smallest integer matters because turning a level number into an index by
    // subtracting 1 would overflow.
    const std::int32_t bad[] = {0, 99, -5, std::numeric_limits<std::int32_t>::min(),
                                std::numeric_limits<std::int32_t>::max()};
    for (std::int32_t mode : {0, 1}) {
        for (std::int32_t stored : bad) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", stored level " + std::to_string(stored));
            // The music source outlives scene loads, so music left playing from before would spoil
            // the check that set-up never reached the sound step.
            music->stop();
            (mode == 0 ? PrefsKeys::LevelNoSummer : PrefsKeys::LevelNoWinter).write(prefs(), stored);
            LevelSelection::DecisionValue = mode;
            // Loads by hand because enterGamePlay clears the journal, and the message checked
            // below is logged during set-up.
            engine.loadScene("GamePlay");
            engine.runFrame();
            SceneObject* container = mode == 0 ? s.levels : s.timed;
            EXPECT_TRUE(container->activeSelf());
            EXPECT_TRUE(activeChildren(*container).empty());
            // Every level's marker lies away from the origin, so a truck still at the origin was
            // not moved to one.
            EXPECT_EQ(s.truck->position(), (Vec3{0, 0, 0})) << "not placed";
            EXPECT_FALSE(s.body()->isKinematic());
            EXPECT_TRUE(s.canvas->activeSelf());
            EXPECT_FALSE(s.timers->activeSelf());
            EXPECT_FALSE(s.timer->enabled());
            EXPECT_FALSE(music->isPlaying()) << "the sound step does not run";
            EXPECT_TRUE(logged("names no level of"));
        }
    }
}

struct TimeCase {
    std::int32_t level;
    float minutes;
    float seconds;
};

// Each parameter runs as its own test with a new fixture, so no stored level or timer carries over
// between cases.
class TimeSetTest : public GameControllerTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TimeSetTest, LimitOfTheTimedLevel) {
    // The level has to be stored before the scene is entered, since the countdown is set during
    // set-up.
    PrefsKeys::LevelNoWinter.write(prefs(), GetParam().level);
    enterGamePlay(1);
    EXPECT_EQ(s.timer->Minutes, GetParam().minutes);
    EXPECT_EQ(s.timer->Seconds, GetParam().seconds);
}

// One timed level with the limit its layout states and the countdown expected from it. A stated
// part of -1 means that part is not given.
struct StatedTimeCase {
    const char* name;
    std::int32_t level;
    std::int32_t statedMinutes, statedSeconds;  // what the level's file says
    float minutes, seconds;                     // the countdown it gets
    bool logged;                                // a limit that cannot run is mentioned
};

class StatedTimeTest : public GameControllerTest, public ::testing::WithParamInterface<StatedTimeCase> {};

TEST_P(StatedTimeTest, TheLevelsOwnLimitComesBeforeTheTable) {
    const StatedTimeCase& c = GetParam();
    // These three fields are read by build, so they have to be set before loadScene.
    statedLevel = c.level;
    statedMinutes = c.statedMinutes;
    statedSeconds = c.statedSeconds;
    PrefsKeys::LevelNoWinter.write(prefs(), c.level);
    LevelSelection::DecisionValue = 1;
    // Loaded by hand, not through enterGamePlay, to keep the journal: the "cannot run" message is
    // written while the scene sets itself up.
    engine.loadScene("GamePlay");
    engine.runFrame();
    EXPECT_EQ(s.timer->Minutes, c.minutes);
    EXPECT_EQ(s.timer->Seconds, c.seconds);
    // Compares in both directions, so a message for a usable or absent limit fails the test just
    // as a missing one does.
    EXPECT_EQ(logged("cannot run"), c.logged);
}

// If only one part is stated, the other counts as 0: 2 and -1 give 2:00, -1 and 40 give 0:40. A
// limit of 0:00 is logged and level 4 falls back to the table's 4:00. With both parts at -1 level
// 6 takes the table's 4:30 without a message, and level 16 shows that a stated limit also works
// past the table's end.
INSTANTIATE_TEST_SUITE_P(Levels, StatedTimeTest,
                         ::testing::Values(StatedTimeCase{"WithinTheTable", 3, 2, 15, 2, 15, false},
                                           StatedTimeCase{"BeyondTheTable", 16, 7, 5, 7, 5, false},
                                           StatedTimeCase{"MinutesOnly", 5, 2, -1, 2, 0, false},
                                           StatedTimeCase{"SecondsOnly", 5, -1, 40, 0, 40, false},
                                           StatedTimeCase{"ZeroFallsBackToTheTable", 4, 0, 0, 4, 0, true},
                                           StatedTimeCase{"NoneStated", 6, -1, -1, 4, 30, false}),
                         [](const auto& c) { return std::string(c.param.name); });

// The expected limits rise from 3:00 at level 1 to 6:00 at level 15, with the cases picked around
// the steps, such as 7 to 8 and 11 to 12. Level 16 has no entry, so the timer keeps the authored
// 9:09.
INSTANTIATE_TEST_SUITE_P(Levels, TimeSetTest,
                         ::testing::Values(TimeCase{1, 3, 0}, TimeCase{2, 3, 0}, TimeCase{7, 4, 30},
                                           TimeCase{8, 5, 0}, TimeCase{11, 5, 0}, TimeCase{12, 5, 30},
                                           TimeCase{15, 6, 0}, TimeCase{16, kAuthorMinutes, kAuthorSeconds}),
                         [](const auto& c) { return "Level" + std::to_string(c.param.level); });

TEST_F(GameControllerTest, TimeSetOutsideTheTimedModeChangesNothing) {
    // Winter level 1 would give 3:00, so minutes still at 9 show that TimeSet looks at the mode
    // before the stored level.
    PrefsKeys::LevelNoWinter.write(prefs(), 1);
    PrefsKeys::LevelNoSummer.write(prefs(), 1);
    enterGamePlay(0);
    s.gc->TimeSet();
    EXPECT_EQ(s.timer->Minutes, kAuthorMinutes);
}

TEST_F(GameControllerTest, NextAdvancesWhileTheLevelIsAtMostNine) {
    struct Case {
        std::int32_t mode;
        std::int32_t stored;
        std::int32_t after;
        const char* load;
    };
    // Level 9 is the last that moves on, to 10 in the gameplay scene. From 10 the number stays and
    // the main menu loads, in either mode.
    const Case cases[] = {{0, 9, 10, "load GamePlay background"},
                          {0, 10, 10, "load MainMenu background"},
                          {1, 9, 10, "load GamePlay background"},
                          {1, 10, 10, "load MainMenu background"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " from level " + std::to_string(c.stored));
        const PrefsKeys::Int& key = c.mode == 0 ? PrefsKeys::LevelNoSummer : PrefsKeys::LevelNoWinter;
        const PrefsKeys::Int& other = c.mode == 0 ? PrefsKeys::LevelNoWinter : PrefsKeys::LevelNoSummer;
        key.write(prefs(), c.stored);
        // The other mode's key holds 4 as a marker, to show that Next changes only the key of the
        // mode being played.
        other.write(prefs(), 4);
        enterGamePlay(c.mode);
        // Time is stopped first so that the check for 1 proves the command starts it again.
        engine.setTimeScale(0);
        s.gc->GenericFuntctionGameController("Next");
        EXPECT_EQ(engine.timeScale(), 1.0f);
        EXPECT_EQ(key.read(prefs()), c.after);
        EXPECT_EQ(other.read(prefs()), 4);
        EXPECT_TRUE(s.loading->activeSelf());
        // The whole list is compared, so a second load request would fail. No "active" entry is
        // expected because no frame has run since the command.
        EXPECT_EQ(entries("scene"), (std::vector<std::string>{c.load}));
    }
}

TEST_F(GameControllerTest, NextMovesOnOneLevelHoweverOftenItIsPressed) {
    for (const std::int32_t mode : {0, 1}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const PrefsKeys::Int& key = mode == 0 ? PrefsKeys::LevelNoSummer : PrefsKeys::LevelNoWinter;
        key.write(prefs(), 3);
        enterGamePlay(mode);
        const Ref<GameController> pressed(s.gc);  // the layout moves on to the scene being built
        pressed->GenericFuntctionGameController("Next");
        // Two presses fall in one frame and a third comes a frame later. Starting from 3, the
        // stored level may only reach 4, with a single load.
        pressed->GenericFuntctionGameController("Next");  // the same frame
        engine.runFrame();
        // A Ref is false once its object is gone, so this makes sure that the third press really
        // reaches the old controller.
        ASSERT_TRUE(pressed) << "the panel is still up while the next level loads";
        pressed->GenericFuntctionGameController("Next");
        EXPECT_EQ(key.read(prefs()), 4);
        EXPECT_EQ(entries("scene"), (std::vector<std::string>{"load GamePlay background"}));
        EXPECT_TRUE(logged("GameController: Next is already on its way to the next level."));
    }
}

TEST_F(GameControllerTest, NextReloadsTheGameplaySceneOnTheNewLevel) {
    PrefsKeys::LevelNoSummer.write(prefs(), 9);
    enterGamePlay(0);
    s.gc->GenericFuntctionGameController("Next");
    // The frames let the background load finish. After that s describes the new scene, so the
    // check below reads its levels, not those of the one just left.
    engine.runFrames(3);
    ASSERT_EQ(engine.activeSceneName(), "GamePlay");
    EXPECT_EQ(activeChildren(*s.levels), (std::vector<std::string>{"Summer10"}));
}

TEST_F(GameControllerTest, NextInFreeModeOnlyRestartsTime) {
    PrefsKeys::LevelNoSummer.write(prefs(), 3);
    // Both keys hold 3, so a change to either one would show up below.
    PrefsKeys::LevelNoWinter.write(prefs(), 3);
    enterGamePlay(2);
    engine.setTimeScale(0);
    s.gc->GenericFuntctionGameController("Next");
    EXPECT_EQ(engine.timeScale(), 1.0f);
    EXPECT_EQ(PrefsKeys::LevelNoSummer.read(prefs()), 3);
    EXPECT_EQ(PrefsKeys::LevelNoWinter.read(prefs()), 3);
    EXPECT_TRUE(entries("scene").empty());
    EXPECT_FALSE(s.loading->activeSelf());
}

TEST_F(GameControllerTest, RestartAndMainMenuLoadBehindTheOverlayWithTimeRunning) {
    const std::pair<const char*, const char*> cases[] = {{"Restart", "GamePlay"}, {"MainMenu", "MainMenu"}};
    for (const auto& [command, scene] : cases) {
        SCOPED_TRACE(command);
        PrefsKeys::LevelNoSummer.write(prefs(), 1);
        enterGamePlay(0);
        engine.setTimeScale(0);
        s.gc->GenericFuntctionGameController(command);
        EXPECT_EQ(engine.timeScale(), 1.0f);
        EXPECT_TRUE(s.loading->activeSelf());
        engine.runFrames(2);
        EXPECT_EQ(engine.activeSceneName(), scene);
        // The order is part of the check: the load is requested first and the scene becomes active
        // in a later frame.
        EXPECT_EQ(entries("scene"), (std::vector<std::string>{std::string("load ") + scene + " background",
                                                              std::string("active ") + scene}));
    }
}

TEST_F(GameControllerTest, PauseSilencesAndFreezesAndResumeUndoesItWithTheMusicOff) {
    // With the key at 1 the music is off, so Resume has to enable the source again without
    // starting it to play.
    PrefsKeys::sound.write(prefs(), 1);
    PrefsKeys::LevelNoWinter.write(prefs(), 1);
    enterGamePlay(1);
    // Collected once and used for both commands. The pointers stay good because no scene is loaded
    // in between.
    auto sources = engine.findObjectsOfType<AudioSource>();
    ASSERT_EQ(sources.size(), 2u) << "the truck's and the persistent music source";

    s.gc->GenericFuntctionGameController("Pause");
    for (AudioSource* a : sources) EXPECT_FALSE(a->enabled());
    EXPECT_TRUE(s.body()->isKinematic());
    EXPECT_FALSE(s.timer->check);
    EXPECT_TRUE(s.pause->activeSelf());
    EXPECT_EQ(engine.timeScale(), 1.0f) << "pause leaves time running";
    // 130 frames are more than two seconds, so a countdown that was not held would already show
    // 2:58.
    engine.runFrames(130);
    EXPECT_EQ(timeShown(), "3:0") << "the held countdown does not tick";

    s.gc->GenericFuntctionGameController("Resume");
    for (AudioSource* a : sources) EXPECT_TRUE(a->enabled());
    EXPECT_FALSE(music->isPlaying()) << "\"sound\" 1 keeps the music stopped";
    // Set-up froze the truck on its marker, and Resume is the step that lets it go, even the first
    // time.
    EXPECT_FALSE(s.body()->isKinematic());
    EXPECT_TRUE(s.timer->check);
    EXPECT_FALSE(s.pause->activeSelf());
    EXPECT_EQ(engine.timeScale(), 1.0f);
    engine.runFrames(70);
    EXPECT_EQ(timeShown(), "2:59");
    // In total 130 frames have passed since Resume, about 2.17 seconds, which is two ticks. Had
    // pausing and resuming started a second tick chain beside the first, the time would have
    // dropped further.
    engine.runFrames(60);
    EXPECT_EQ(timeShown(), "2:58") << "one tick chain";
}

TEST_F(GameControllerTest, SoundSwitchValuesOtherThanZeroAndOneLeaveTheMusic) {
    PrefsKeys::LevelNoSummer.write(prefs(), 1);
    enterGamePlay(0);
    ASSERT_TRUE(music->isPlaying());
    PrefsKeys::sound.write(prefs(), 2);
    s.gc->AllSoundON();
    EXPECT_TRUE(music->isPlaying());
    // No sound entry at all means the value 2 neither stopped the music nor started it again.
    EXPECT_TRUE(entries("sound").empty());
    PrefsKeys::sound.write(prefs(), 1);
    s.gc->AllSoundON();
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(GameControllerTest, CountUpShowsTenToThreeHundredOneFramePerStepThenStopsTime) {
    PrefsKeys::LevelNoSummer.write(prefs(), 1);
    PrefsKeys::Game_Coins.write(prefs(), 50);
    enterGamePlay(0);
    s.gc->SetCompleteReward();
    // The full 300 is added at once, 50 + 300 = 350, before the first step of the count-up is
    // shown. The text only catches up with a balance that is already stored.
    EXPECT_EQ(PrefsKeys::Game_Coins.read(prefs()), 350);
    // Thirty steps of 10 reach 300, one per frame with one click each. Time has to keep running
    // throughout; it stops only in the frame after the last step.
    for (int step = 1; step <= 30; ++step) {
        engine.runFrame();
        ASSERT_EQ(s.coins->text(), std::to_string(10 * step)) << "frame " << step;
        ASSERT_EQ(entries("sound").size(), std::size_t(step)) << "one click per step";
        ASSERT_EQ(engine.timeScale(), 1.0f);
    }
    engine.runFrame();
    EXPECT_EQ(engine.timeScale(), 0.0f) << "one frame after 300";
    EXPECT_EQ(s.coins->text(), "300");
    // Reads the counter through the type's field table. The conversion gives a null pointer for
    // any other type, hence the assertion before it is dereferenced.
    const Value tempPrice = s.gc->type().field("TempPrice")->get(*s.gc);
    ASSERT_NE(tempPrice.as<std::int32_t>(), nullptr);
    EXPECT_EQ(*tempPrice.as<std::int32_t>(), 0) << "ready for the next count-up";
    EXPECT_EQ(entries("sound"), std::vector<std::string>(30, "oneshot click"));
    EXPECT_EQ(PrefsKeys::Game_Coins.read(prefs()), 350) << "paid once";
}

TEST_F(GameControllerTest, TheRewardIsPaidOncePerCompletedLevel) {
    PrefsKeys::LevelNoSummer.write(prefs(), 1);
    PrefsKeys::Game_Coins.write(prefs(), 50);
    enterGamePlay(0);
    // An empty result means the click went through; a used button returns a non-empty text
    // instead.
    EXPECT_EQ(s.reward->click(), "");
    EXPECT_FALSE(s.reward->interactable) << "the button is used up";
    EXPECT_NE(s.reward->click(), "") << "a used button takes no second press";
    // Calling the controller directly goes past the button's state, so this tests the controller's
    // own record of the payment.
    s.gc->SetCompleteReward();  // bound elsewhere, or pressed in the same frame
    EXPECT_TRUE(logged("already paid"));
    engine.runFrames(40);
    EXPECT_EQ(PrefsKeys::Game_Coins.read(prefs()), 350);
    EXPECT_EQ(s.coins->text(), "300") << "one count-up";

    // The next completed level pays again.
    s.gc->GenericFuntctionGameController("Restart");
    engine.runFrames(3);
    ASSERT_EQ(engine.activeSceneName(), "GamePlay");
    EXPECT_TRUE(s.reward->interactable);
    // The reload has replaced s, so this is a new controller that has not paid yet: 350 + 300 =
    // 650.
    s.gc->SetCompleteReward();
    EXPECT_EQ(PrefsKeys::Game_Coins.read(prefs()), 650);
}

TEST_F(GameControllerTest, TheDriveButtonShowsOnlyWhileTheTruckWaitsAtTheStart) {
    struct Case {
        std::int32_t mode;
        bool shownAtStart;
    };
    // Modes 0 and 1 freeze the truck on its marker and so offer the button. Free mode leaves it
    // drivable from the start and never shows it.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.mode);
        PrefsKeys::LevelNoSummer.write(prefs(), 1);
        PrefsKeys::LevelNoWinter.write(prefs(), 1);
        enterGamePlay(c.mode);
        EXPECT_EQ(s.drive->activeSelf(), c.shownAtStart);
        s.gc->GenericFuntctionGameController("Resume");
        EXPECT_FALSE(s.drive->activeSelf()) << "the truck is released";
        s.gc->GenericFuntctionGameController("Pause");
        // Pausing freezes the truck again but does not bring the button back, since the pause
        // panel has its own way to resume.
        EXPECT_FALSE(s.drive->activeSelf()) << "the pause panel resumes";
    }
}

TEST_F(GameControllerTest, CompletionRewardSaturatesTheStoredBalance) {
    PrefsKeys::LevelNoSummer.write(prefs(), 1);
    // Only 100 below the largest value, so adding 300 would overflow; the balance stops at the
    // maximum instead.
    PrefsKeys::Game_Coins.write(prefs(), std::numeric_limits<std::int32_t>::max() - 100);
    enterGamePlay(0);
    s.gc->SetCompleteReward();
    EXPECT_EQ(PrefsKeys::Game_Coins.read(prefs()), std::numeric_limits<std::int32_t>::max());
    s.gc->SetCompleteReward();
    EXPECT_EQ(PrefsKeys::Game_Coins.read(prefs()), std::numeric_limits<std::int32_t>::max());
}

TEST_F(GameControllerTest, ChangeMusicWalksTheListFromAFreshStore) {
    PrefsKeys::LevelNoSummer.write(prefs(), 1);
    enterGamePlay(0);
    auto a = std::make_shared<AudioClip>("a", 60.0f);
    auto b = std::make_shared<AudioClip>("b", 60.0f);
    auto c = std::make_shared<AudioClip>("c", 60.0f);
    s.gc->MusicGroup = {a, b, c};
    std::vector<std::int32_t> stored;
    for (int i = 0; i < 4; ++i) {
        // The index moves on before the track plays. A fresh store counts as 0, so the first call
        // plays b at index 1, and the third wraps from 2 back to 0 and plays a.
        s.gc->ChangeMusic();
        stored.push_back(PrefsKeys::Index.read(prefs()));
    }
    EXPECT_EQ(stored, (std::vector<std::int32_t>{1, 2, 0, 1}));
    EXPECT_EQ(entries("sound"), (std::vector<std::string>{"play b", "play c", "play a", "play b"}));
    manager->StartGamePlaySound();
    EXPECT_EQ(music->clip, first) << "the first track takes over again";

    // Back to a fresh store with one track: the step from 0 wraps straight to 0 again.
    prefs().deleteKey(PrefsKeys::Index);
    s.gc->MusicGroup = {a};
    s.gc->ChangeMusic();
    EXPECT_EQ(PrefsKeys::Index.read(prefs()), 0);
    EXPECT_EQ(music->clip, a) << "a single track plays itself";
}

TEST_F(GameControllerTest, ChangeMusicWithAStoredIndexOutsideTheListDoesNothing) {
    PrefsKeys::LevelNoSummer.write(prefs(), 1);
    enterGamePlay(0);
    s.gc->MusicGroup = {std::make_shared<AudioClip>("a", 60.0f), std::make_shared<AudioClip>("b", 60.0f)};
    // With two tracks, 2 is the first index past the end. The largest integer is included because
    // stepping on from it would overflow.
    for (std::int32_t index : {2, -1, std::numeric_limits<std::int32_t>::max()}) {
        PrefsKeys::Index.write(prefs(), index);
        s.gc->ChangeMusic();
        EXPECT_EQ(PrefsKeys::Index.read(prefs()), index);
    }
    // An empty list has no valid index, yet the missing key is still created with 0 before the
    // call ends without a sound.
    s.gc->MusicGroup.clear();
    prefs().deleteKey(PrefsKeys::Index);
    s.gc->ChangeMusic();
    EXPECT_TRUE(prefs().hasKey(PrefsKeys::Index)) << "written as 0 when absent";
    EXPECT_EQ(PrefsKeys::Index.read(prefs()), 0);
    EXPECT_TRUE(entries("sound").empty());
}

TEST_F(GameControllerTest, SmallStepsAndTheRateLink) {
    PrefsKeys::LevelNoSummer.write(prefs(), 1);
    enterGamePlay(0);
    s.meter->setEulerAngles({10, 20, 30});
    s.gc->ResetPosition(*s.meter);
    const Vec3 e = s.meter->eulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 20, 1e-3);
    // Angles may come back just under 360, so this folds them around 0: 359.999 becomes about
    // -0.001. Only the roll is cleared; x and y keep their values.
    EXPECT_NEAR(std::fmod(e.z + 180.0f, 360.0f) - 180.0f, 0, 1e-3);

    // Each call flips the meter between shown and hidden, so two calls end where they began.
    s.gc->changem();
    EXPECT_FALSE(s.meter->activeSelf());
    s.gc->changem();
    EXPECT_TRUE(s.meter->activeSelf());

    s.gc->GenericFuntctionGameController("pause");  // commands are case-sensitive
    EXPECT_FALSE(s.pause->activeSelf());

    s.gc->GenericFuntctionGameController("RateUs");
    EXPECT_EQ(entries("link"), (std::vector<std::string>{"open " + services.settings.GameplayRateLink}));

    s.gc->ControlHandle();
    EXPECT_EQ(engine.timeScale(), 0.0f);
}

TEST_F(GameControllerTest, MissingWiringIsLoggedAndNeverCrashes) {
    engine.registerScene("Bare",
                         [](Engine& e) { e.createObject("Controller").addComponent<GameController>(); });
    // Removes the shared manager too, so the sound steps have nothing to call either.
    SoundManager::Instance.reset();
    // Mode 7 stands for a value outside the three modes and has to be survived in the same way.
    for (std::int32_t mode : {0, 1, 2, 7}) {
        SCOPED_TRACE(mode);
        LevelSelection::DecisionValue = mode;
        PrefsKeys::LevelNoSummer.write(prefs(), 1);
        PrefsKeys::LevelNoWinter.write(prefs(), 1);
        engine.loadScene("Bare");
        engine.runFrame();
        auto* gc = engine.findObjectOfType<GameController>();
        ASSERT_NE(gc, nullptr);
        // "Bogus" is no command at all; the others each reach for objects that this bare
        // controller was never given.
        for (const char* command : {"Pause", "Resume", "Next", "RateUs", "Bogus"}) {
            gc->GenericFuntctionGameController(command);
        }
        gc->MusicGroup = {std::make_shared<AudioClip>("a", 1.0f)};
        gc->ChangeMusic();
        gc->changem();
        gc->TimeSet();
        gc->SetCompleteReward();
        // Long enough for the 31 frames of a whole count-up without a text to show it. Next may
        // have started a scene load in modes 0 and 1, so gc is not used after this point.
        engine.runFrames(40);
        EXPECT_TRUE(logged("is missing;"));
        // A finished count-up stops time, so it is set running again before the next mode is
        // tried.
        engine.setTimeScale(1);
    }
}

}  // namespace
}  // namespace haulroad
