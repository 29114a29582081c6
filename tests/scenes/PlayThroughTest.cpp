// Plays every shipped level from the gameplay scene's start: the truck is put into each mission
// point in turn and the level must end on the complete panel; leaving the road must fail it.
#include <gtest/gtest.h>

#include <functional>

#include "app/ContactPlacement.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/UiButton.h"
#include "scenes/ContentLoader.h"
#include "scenes/GameScenes.h"
#include "scenes/GameTypes.h"
#include "scenes/LevelRules.h"
#include "support/TestWorld.h"

namespace haulroad {
namespace {

// Plays levels in a running engine and judges them by which result panel can be found afterwards.
// The content is loaded once per suite, and each test registers its scenes before it starts.
// startLevel has to come first: it stores the mode and level, passes through the boot scene into
// gameplay and sets truck and levelRoot, which the search and driving helpers use. The tests then
// place the truck in contact with level objects and run frames so that the game logic reacts.
struct LevelCase {
    int mode;  // 0 levels mode (summer), 1 timed mode (winter)
    int level;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << (c.mode ? "winter " : "summer ") << c.level;
}

class PlayThrough : public test::TestWorld, public ::testing::WithParamInterface<LevelCase> {
  protected:
    static void SetUpTestSuite() {
        registerGameTypes();
        // One load serves a whole suite. LeavingTheRoad inherits this pair and loads again for
        // itself; suites run one after another, so the static pointer holds one result at a time.
        content_ = new ContentResult(loadContent(HAULROAD_SOURCE_DIR));
    }
    static void TearDownTestSuite() {
        delete content_;
        content_ = nullptr;
    }

    void SetUp() override {
        // The streamed text is evaluated only when the assertion fails, so front() is not called
        // on an empty error list.
        ASSERT_TRUE(content_->ok()) << content_->errors.front().text();
        registerGameScenes(engine, content_->content);
    }

    /// Starts the game at level `level` of `mode`, as the level selection would.
    void startLevel(int mode, int level) {
        services.prefs.setInt(mode == 1 ? "LevelNoWinter" : "LevelNoSummer", level);
        // DecisionValue is static, so it outlives scene loads and earlier tests; it is set for
        // each start, before GamePlay is loaded. An empty string from set means success.
        ASSERT_EQ(
            TypeRegistry::global().find("LevelSelection")->staticField("DecisionValue")->set(Value(mode)),
            "");
        engine.loadScene(content_->content.firstScene);
        engine.runFrames(3);  // the boot scene hands over to the main menu
        ASSERT_EQ(engine.activeSceneName(), "MainMenu");
        engine.loadScene("GamePlay");
        engine.runFrames(3);
        ASSERT_EQ(engine.activeSceneName(), "GamePlay");
        truck = engine.findWithTag("Player");
        ASSERT_NE(truck, nullptr);
        SceneObject* modeRoot = engine.findByName(mode == 1 ? "TimeLapMode" : "LevelsMode");
        ASSERT_NE(modeRoot, nullptr);
        // Levels count from 1 and children from 0, so level 3 is child 2.
        levelRoot = modeRoot->child(static_cast<std::size_t>(level - 1));
        ASSERT_NE(levelRoot, nullptr);
        ASSERT_TRUE(levelRoot->activeInHierarchy());
    }

    /// The first active object of the level (parents first) that `match` accepts.
    SceneObject* findInLevel(const std::function<bool(SceneObject&)>& match) {
        // A std::function rather than auto, because the lambda has to call itself by name.
        std::function<SceneObject*(SceneObject&)> walk = [&](SceneObject& o) -> SceneObject* {
            if (o.activeInHierarchy() && match(o)) return &o;
            for (std::size_t i = 0; i < o.childCount(); ++i) {
                if (SceneObject* f = walk(*o.child(i))) return f;
            }
            return nullptr;
        };
        return walk(*levelRoot);
    }
    SceneObject* withComponent(const std::string& type) {
        return findInLevel([&](SceneObject& o) { return o.componentNamed(type) != nullptr; });
    }
    SceneObject* withTag(const std::string& tag) {
        return findInLevel([&](SceneObject& o) { return o.tag() == tag; });
    }

    // Needs startLevel to have set truck. The wait is turned into frames at 60 a second, so 1.5
    // seconds runs 90 frames. A null point, as from a search without a match, fails the test here,
    // but only this helper returns early.
    void driveInto(SceneObject* point, double waitSeconds) {
        ASSERT_NE(point, nullptr);
        ASSERT_TRUE(app::ContactPlacement::placeInside(engine, *truck, *point->component<Collider>()));
        engine.runFrames(static_cast<int>(waitSeconds * 60));
    }

    bool panelActive(const std::string& name) {
        SceneObject* p = engine.findByName(name);
        // Only the lookup decides the answer. GamePlay holds its result panels hidden from the
        // start, so the checks for an absent panel depend on findByName passing over inactive
        // objects.
        return p != nullptr;
    }

    static ContentResult* content_;
    SceneObject* truck = nullptr;
    SceneObject* levelRoot = nullptr;
};

ContentResult* PlayThrough::content_ = nullptr;

TEST_P(PlayThrough, EndsOnTheCompletePanel) {
    const LevelCase c = GetParam();
    startLevel(c.mode, c.level);
    // A fatal assertion inside startLevel leaves only that helper, and truck or levelRoot may then
    // still be null.
    if (HasFatalFailure()) return;
    if (SceneObject* stand = withComponent("OnStandtrigger")) {
        driveInto(stand, 9);
        // The search runs after the wait at the stand, so it sees the objects that are active by
        // then.
        driveInto(withComponent("OnEndStandTrigger"), 9);
        driveInto(withTag("Finish"), 1);
    } else {
        SceneObject* pickup = findInLevel([](SceneObject& o) {
            return o.tag() == "Wood" || o.tag() == "Crate" || o.tag() == "Drum" || o.tag() == "Wheel";
        });
        driveInto(pickup, 5);
        driveInto(withTag("EndPoint"), 3);
    }
    EXPECT_TRUE(panelActive("CompletePannel"));
    EXPECT_FALSE(panelActive("FailedPannel"));
}

// Every level the shipped gameplay scene holds, found in the files rather than counted here.
std::vector<LevelCase> allLevels() {
    // Parameters are generated while tests are being registered, before SetUpTestSuite runs, so
    // the types have to be registered here as well.
    registerGameTypes();
    const ContentResult loaded = loadContent(HAULROAD_SOURCE_DIR);
    std::vector<LevelCase> out;
    const SceneDef* gameplay = loaded.content.scene("GamePlay");
    if (!gameplay) return {{0, 1}};  // the case then fails on the content's own errors
    for (int mode : {0, 1}) {
        // The mode number doubles as the index into levelModes(), so both must keep summer at 0
        // and winter at 1.
        const std::size_t levels = levelsOf(*gameplay, levelModes()[static_cast<std::size_t>(mode)]).size();
        for (std::size_t level = 1; level <= levels; ++level) out.push_back({mode, static_cast<int>(level)});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayThrough, ::testing::ValuesIn(allLevels()),
                         [](const ::testing::TestParamInfo<LevelCase>& i) {
                             return std::string(i.param.mode ? "Winter" : "Summer") +
                                    std::to_string(i.param.level);
                         });

// A suite of its own keeps these cases apart from the list of levels. Its parameter reuses
// LevelCase, with level choosing the obstacle; the level played is always summer 1.
class LeavingTheRoad : public PlayThrough {};

TEST_P(LeavingTheRoad, FailsTheLevel) {
    startLevel(0, 1);
    if (HasFatalFailure()) return;
    const std::string what = GetParam().level == 0   ? "Terrain"
                             : GetParam().level == 1 ? "RoadFailed"
                                                     : "Water";
    SceneObject* obstacle = findInLevel([&](SceneObject& o) { return o.name() == what; });
    ASSERT_NE(obstacle, nullptr);
    if (what == "Water") {
        driveInto(obstacle, 1.5);
    } else {
        // The truck waits frozen on its start marker until the drive button releases it.
        SceneObject* drive = engine.findByName("DriveButton");
        ASSERT_NE(drive, nullptr);
        ASSERT_EQ(drive->component<UiButton>()->click(), "");
        ASSERT_TRUE(app::ContactPlacement::placeAgainst(engine, *truck, *obstacle->component<Collider>()));
        engine.runFrames(150);
    }
    EXPECT_TRUE(panelActive("FailedPannel")) << what;
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, LeavingTheRoad, ::testing::Values(LevelCase{0, 0}, LevelCase{0, 1}, LevelCase{0, 2}),
    [](const ::testing::TestParamInfo<LevelCase>& i) {
        // This repeats the mapping in the test body, so the two must change together for the test
        // name to match the obstacle.
        return std::string(i.param.level == 0 ? "Terrain" : i.param.level == 1 ? "RoadFailed" : "Water");
    });

}  // namespace
}  // namespace haulroad
