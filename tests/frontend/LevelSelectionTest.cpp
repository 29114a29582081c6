// The level selection screen: unlock counts opening buttons, picking open, locked and
// out-of-range levels, the mode commands and the background load of the gameplay scene.
#include "frontend/LevelSelection.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/PrefsKeys.h"
#include "missions/GameplayWorld.h"

namespace haulroad {
namespace {

// Builds a level selection screen from bare scene objects, sets the stored unlock counts, runs a
// frame so the screen starts up, then calls its commands as buttons would. Outcomes are read from
// panel and lock states, the stored level keys, the static mode value and journal counts of clicks
// and loads. Counts must be stored before that first frame, because start-up is what opens the
// buttons. The mode value is static and not tied to one screen, so tests that check for a change
// or for none first give it a distinct value.
constexpr std::size_t kButtons = 15;

class LevelSelectionTest : public test::GameWorld {
  protected:
    // Clicks are counted from the sound journal, so a sound manager has to exist, and the gameplay
    // scene must be registered for a load to have a target.
    LevelSelectionTest() {
        addSoundManager();
        engine.registerScene("GamePlay", [](Engine& e) { e.createObject("GamePlayRoot"); });
    }

    /// A fresh screen: the panels, 15 locked buttons per mode, and the selection behaviour.
    LevelSelection& buildScreen() {
        auto object = [&](const char* name, bool active, SceneObject* parent = nullptr) {
            SceneObject& o = engine.createObject(name, parent);
            o.setActive(active);
            return &o;
        };
        SceneObject* screen = object("LevelSelectionPannel", true);
        auto& s = *object("LevelSelection", true)->addComponent<LevelSelection>();
        s.MainMenuPannel.reset(object("MainMenuPannel", false));
        s.LevelSelectionPannel.reset(screen);
        // Starts hidden so that the first-run test can tell that start-up shows it.
        s.ModeSelection.reset(object("ModeSelection", false, screen));
        s.SummerLevelsPannel.reset(levelPanel("SummerLevelsPannel", screen));
        s.WinterLevelsPannel.reset(levelPanel("WinterLevelsPannel", screen));
        s.Loading.reset(object("Loading", false));
        return s;
    }

    // Levels count from 1 and children from 0, so level 1 reads child 0; level 0 would wrap around
    // and must not be passed. Reading the lock's own flag gives the same answer whether or not the
    // panel is shown.
    static bool locked(const Ref<SceneObject>& panel, std::size_t level) {
        return panel->child(level - 1)->child(0)->activeSelf();
    }
    static std::size_t openCount(const Ref<SceneObject>& panel) {
        std::size_t n = 0;
        for (std::size_t l = 1; l <= kButtons; ++l) n += locked(panel, l) ? 0 : 1;
        return n;
    }
    int clicks() { return countOf("sound", "oneshot click"); }
    int loads() { return countOf("scene", "load GamePlay background"); }

  private:
    SceneObject* levelPanel(const char* name, SceneObject* screen) {
        SceneObject& panel = engine.createObject(name, screen);
        for (std::size_t i = 0; i < kButtons; ++i) {
            SceneObject& button = engine.createObject("Level" + std::to_string(i + 1), &panel);
            // The lock has to be the button's first child, since locked() reads child 0. It is
            // left active, so each button begins locked.
            engine.createObject("Lock", &button);
        }
        return &panel;
    }
};

TEST_F(LevelSelectionTest, FirstRunOpensLevelOneOfEachMode) {
    LevelSelection& s = buildScreen();
    // Set to 0 first, so the 1 read after the frame can only come from the screen's start-up.
    engine.setTimeScale(0);
    engine.runFrame();
    EXPECT_EQ(engine.timeScale(), 1);
    EXPECT_EQ(PrefsKeys::UnlockLevelsSummer.read(prefs()), 1);
    EXPECT_EQ(PrefsKeys::UnlockLevelsWinter.read(prefs()), 1);
    for (const auto* panel : {&s.SummerLevelsPannel, &s.WinterLevelsPannel}) {
        EXPECT_FALSE(locked(*panel, 1));
        EXPECT_EQ(openCount(*panel), 1u) << "the other buttons keep their authored locks";
        EXPECT_FALSE((*panel)->activeSelf());
    }
    EXPECT_TRUE(s.ModeSelection->activeSelf());
}

TEST_F(LevelSelectionTest, StoredCountsOpenAtMostTheButtonsThereAre) {
    struct Case {
        std::int32_t stored;
        std::size_t open;
    };
    // 15 and 16 sit on either side of the button count: both open 15 buttons, but only 16 is
    // logged as too many.
    const Case cases[] = {{3, 3},
                          {15, 15},
                          {16, 15},
                          {99, 15},
                          {std::numeric_limits<std::int32_t>::max(), 15},
                          {-4, 0},
                          {std::numeric_limits<std::int32_t>::min(), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PrefsKeys::UnlockLevelsSummer.write(prefs(), c.stored);
        LevelSelection& s = buildScreen();
        engine.runFrame();
        EXPECT_EQ(openCount(s.SummerLevelsPannel), c.open);
        EXPECT_EQ(PrefsKeys::UnlockLevelsSummer.read(prefs()), c.stored) << "only a count of 0 is rewritten";
        const bool damaged = c.stored < 0 || c.stored > 15;
        EXPECT_EQ(
            countOf(
                "log",
                "LevelSelection on 'LevelSelection': the stored UnlockLevelsSummer " +
                    std::to_string(c.stored) +
                    (c.stored < 0 ? " is below 0; no button of SummerLevelsPannel opens."
                                  : " is more than the 15 buttons of SummerLevelsPannel; all of them open.")),
            damaged ? 1 : 0);
        EXPECT_EQ(countOf("log", "UnlockLevelsWinter"), 0)
            << "the winter count, 0 before its start-up, is fine";
        // Messages are counted per case, so the journal is emptied here. The preferences carry
        // over, and each case overwrites the summer count before building a new screen.
        engine.journal().clear();
    }
}

TEST_F(LevelSelectionTest, APickedOpenSummerLevelIsStoredAndGamePlayLoads) {
    PrefsKeys::UnlockLevelsSummer.write(prefs(), 4);
    LevelSelection& s = buildScreen();
    engine.runFrame();
    // Starts at the winter value, so the 0 checked below shows that the pick itself set the mode.
    LevelSelection::DecisionValue = 1;

    // With a stored count of 4, level 4 is the last open one.
    s.OnLevelSelectSummer(4);
    EXPECT_EQ(PrefsKeys::LevelNoSummer.read(prefs()), 4);
    EXPECT_FALSE(prefs().hasKey(PrefsKeys::LevelNoWinter));
    EXPECT_EQ(LevelSelection::DecisionValue, 0);
    EXPECT_TRUE(s.Loading->activeSelf());
    EXPECT_EQ(loads(), 1);
    EXPECT_EQ(clicks(), 1);

    // The load runs in the background, so the scene is given a few frames to become active. After
    // that only the engine and the static mode are read, not the old screen.
    engine.runFrames(3);
    EXPECT_EQ(engine.activeSceneName(), "GamePlay");
    EXPECT_EQ(LevelSelection::DecisionValue, 0) << "the mode outlives the menu scene";
}

TEST_F(LevelSelectionTest, APickedOpenWinterLevelSelectsTheTimedMode) {
    PrefsKeys::UnlockLevelsWinter.write(prefs(), 2);
    LevelSelection& s = buildScreen();
    engine.runFrame();
    s.OnLevelSelectWinter(2);
    EXPECT_EQ(PrefsKeys::LevelNoWinter.read(prefs()), 2);
    EXPECT_FALSE(prefs().hasKey(PrefsKeys::LevelNoSummer));
    EXPECT_EQ(LevelSelection::DecisionValue, 1);
    EXPECT_EQ(loads(), 1);
}

// A locked level, and a number that names no button at all, change nothing, not even a click.
TEST_F(LevelSelectionTest, LockedAndOutOfPanelLevelsAreIgnoredCompletely) {
    PrefsKeys::UnlockLevelsSummer.write(prefs(), 3);
    PrefsKeys::UnlockLevelsWinter.write(prefs(), 3);
    LevelSelection& s = buildScreen();
    engine.runFrame();
    // Buttons are pressed on a shown panel; a lock counts while it is active in the hierarchy.
    s.SummerLevelsPannel->setActive(true);
    s.WinterLevelsPannel->setActive(true);
    // Summer picks set 0 and winter picks set 1, so a 2 left at the end proves neither got
    // through.
    LevelSelection::DecisionValue = 2;
    // With 3 levels open, 4 is the first locked and 15 the last button; 0 and 16 lie just outside
    // the panel. The extremes catch index arithmetic: the minimum minus one does not fit in 32
    // bits.
    const std::int32_t levels[] = {
        4, 15, 0, 16, -1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    for (std::int32_t no : levels) {
        SCOPED_TRACE(no);
        s.OnLevelSelectSummer(no);
        s.OnLevelSelectWinter(no);
    }
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(loads(), 0);
    EXPECT_FALSE(prefs().hasKey(PrefsKeys::LevelNoSummer));
    EXPECT_FALSE(prefs().hasKey(PrefsKeys::LevelNoWinter));
    EXPECT_FALSE(s.Loading->activeSelf());
    EXPECT_EQ(LevelSelection::DecisionValue, 2);
}

TEST_F(LevelSelectionTest, FreeLoadsGamePlayWithoutALevel) {
    LevelSelection& s = buildScreen();
    engine.runFrame();
    s.GenericFunctionLevelSelection("Free");
    EXPECT_EQ(LevelSelection::DecisionValue, 2);
    EXPECT_TRUE(s.Loading->activeSelf());
    EXPECT_EQ(loads(), 1);
    EXPECT_EQ(clicks(), 1);
    EXPECT_FALSE(prefs().hasKey(PrefsKeys::LevelNoSummer));
    EXPECT_FALSE(prefs().hasKey(PrefsKeys::LevelNoWinter));
}

TEST_F(LevelSelectionTest, ModeCommandsSwitchThePanels) {
    LevelSelection& s = buildScreen();
    engine.runFrame();
    s.GenericFunctionLevelSelection("Summer");
    EXPECT_TRUE(s.SummerLevelsPannel->activeSelf());
    EXPECT_FALSE(s.ModeSelection->activeSelf());
    s.GenericFunctionLevelSelection("BackMode");
    EXPECT_TRUE(s.ModeSelection->activeSelf());
    EXPECT_FALSE(s.SummerLevelsPannel->activeSelf());
    s.GenericFunctionLevelSelection("Winter");
    EXPECT_TRUE(s.WinterLevelsPannel->activeSelf());
    EXPECT_FALSE(s.SummerLevelsPannel->activeSelf());
    EXPECT_FALSE(s.ModeSelection->activeSelf());
    EXPECT_EQ(clicks(), 3);
    EXPECT_EQ(LevelSelection::DecisionValue, 0) << "opening a panel sets no mode";

    // Commands match by exact case. ModeSelection was already hidden by "Winter" above, so its
    // check shows that this path does not turn it back on.
    s.GenericFunctionLevelSelection("summer");  // not a command: back to the main menu
    EXPECT_TRUE(s.MainMenuPannel->activeSelf());
    EXPECT_FALSE(s.WinterLevelsPannel->activeSelf());
    EXPECT_FALSE(s.SummerLevelsPannel->activeSelf());
    EXPECT_FALSE(s.LevelSelectionPannel->activeSelf());
    EXPECT_FALSE(s.ModeSelection->activeSelf()) << "the mode chooser keeps its state";
    EXPECT_EQ(clicks(), 4);
}

TEST_F(LevelSelectionTest, PlayWithoutAPickOnlyClicks) {
    LevelSelection& s = buildScreen();
    engine.runFrame();
    // -1 stands for a mode outside the three in use; it too clicks once, giving 4 clicks and no
    // load.
    for (std::int32_t mode : {0, 1, 2, -1}) s.OnPlay(mode);
    EXPECT_EQ(clicks(), 4);
    EXPECT_EQ(loads(), 0);
    EXPECT_FALSE(prefs().hasKey(PrefsKeys::LevelNoSummer));
}

TEST_F(LevelSelectionTest, MissingWiringIsReportedNotFatal) {
    auto& s = *engine.createObject("BareSelection").addComponent<LevelSelection>();
    engine.runFrame();
    s.GenericFunctionLevelSelection("Summer");
    s.GenericFunctionLevelSelection("Free");
    s.OnLevelSelectSummer(1);
    EXPECT_GE(countOf("log", "SummerLevelsPannel is missing"), 1);
    // The count is exactly 1, so picking level 1 without a panel loads nothing.
    EXPECT_EQ(loads(), 1) << "Free still loads the gameplay scene";
}

}  // namespace
}  // namespace haulroad
