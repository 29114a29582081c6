// The content that ships: it loads without errors, and every scene keeps the structure the logic
// relies on (level order and start markers, stand wiring, finishes, the cargo holder, buttons).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/engine/TerrainData.h"
#include "platform/engine/TypeInfo.h"
#include "scenes/ContentLoader.h"
#include "scenes/GameTypes.h"
#include "scenes/LevelRules.h"

namespace haulroad {
namespace {

// Checks the loaded definitions of the shipped scenes without running an engine. One load is
// shared by the suite, and SetUp stops each test if that load reported errors. Objects are named
// by their index in a scene's object list: the static helpers follow parents, children, components
// and reference fields from one index to the next, and give -1 or null when there is nothing to
// follow. The tests start from a known path or root and walk along these links, asserting an index
// before they rely on it where a missing object is a likely failure.
class ShippedContent : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        registerGameTypes();
        // Loaded once because the tests only read it. The pointers and references handed out by
        // the helpers point into this result and are valid until the suite is torn down.
        result_ = new ContentResult(loadContent(HAULROAD_SOURCE_DIR));
    }
    static void TearDownTestSuite() {
        delete result_;
        result_ = nullptr;
    }
    void SetUp() override {
        std::string all;
        // All errors are joined first, so one failed run lists every problem in the content
        // instead of the first alone.
        for (const auto& e : result_->errors) all += e.text() + "\n";
        ASSERT_TRUE(result_->ok()) << all;
    }

    // The lookup gives null for an unknown name, so this may be called only with scenes that the
    // content is known to hold.
    const SceneDef& scene(const std::string& name) const { return *result_->content.scene(name); }
    // The index must be valid: a -1 from refField or child would turn into a huge number in the
    // cast.
    static const ObjectDef& at(const SceneDef& s, int i) { return s.objects[static_cast<std::size_t>(i)]; }
    static int child(const SceneDef& s, int i, std::size_t k) {
        const auto& c = at(s, i).children;
        // Gives -1 when the object has too few children, so callers can assert on the index before
        // using it.
        return k < c.size() ? c[k] : -1;
    }
    static const ComponentDef* component(const SceneDef& s, int i, const std::string& type) {
        for (const auto& c : at(s, i).components) {
            // Types are compared by registered name, and the first match wins if an object carries
            // the same type twice.
            if (c.type->name == type) return &c;
        }
        return nullptr;
    }
    /// The object a reference field points at, or -1 when the field is not set.
    static int refField(const ComponentDef& c, const std::string& field) {
        for (const auto& f : c.fields) {
            // A field with this name but another kind of value is passed over, so it also ends in
            // -1.
            if (f.name == field && f.value.kind == ValueDef::Kind::Ref) return f.value.target;
        }
        return -1;
    }
    // Climbs from i through the parents until it meets the ancestor or runs past a root, whose
    // parent is negative. An object counts as inside itself.
    static bool inside(const SceneDef& s, int i, int ancestor) {
        // The loop variable hides the helper of the same name, hence the direct access to the
        // object list.
        for (int at = i; at >= 0; at = s.objects[static_cast<std::size_t>(at)].parent) {
            if (at == ancestor) return true;
        }
        return false;
    }
    static std::vector<int> subtree(const SceneDef& s, int i) {
        std::vector<int> out;
        // Tests each object of the scene against the ancestor, so the result includes i itself and
        // is in index order.
        for (int k = 0; k < static_cast<int>(s.objects.size()); ++k) {
            if (inside(s, k, i)) out.push_back(k);
        }
        return out;
    }
    // Answers whether the object has a Collider whose isTrigger equals the argument. Passing true
    // therefore asks for a trigger volume, and false for a solid one.
    static bool hasSolidCollider(const SceneDef& s, int i, bool trigger) {
        const ComponentDef* c = component(s, i, "Collider");
        if (!c) return false;
        // A collider that does not set isTrigger counts as solid.
        bool isTrigger = false;
        for (const auto& f : c->fields) {
            if (f.name == "isTrigger") isTrigger = *f.value.literal.as<bool>();
        }
        return isTrigger == trigger;
    }

    static ContentResult* result_;
};

ContentResult* ShippedContent::result_ = nullptr;

TEST_F(ShippedContent, BootHoldsTheSoundManagerWithItsClipsAndTheAdManager) {
    const SceneDef& s = scene("Boot");
    EXPECT_EQ(result_->content.firstScene, "Boot");
    ASSERT_EQ(s.roots.size(), 2u);
    ASSERT_NE(component(s, s.roots[0], "AudioSource"), nullptr);
    const ComponentDef* sm = component(s, s.roots[0], "SoundManager");
    ASSERT_NE(sm, nullptr);
    std::set<std::string> clips;
    for (const auto& f : sm->fields) clips.insert(f.name);
    // The sets must be equal, so an additional field on the sound manager fails the test just as a
    // missing clip does.
    EXPECT_EQ(clips, (std::set<std::string>{"first_gameplay_sound", "second_gameplay_sound", "clapping",
                                            "button_sound_clip"}));
    const ComponentDef* ads = component(s, s.roots[1], "AdManager1");
    ASSERT_NE(ads, nullptr);
    for (const auto& f : ads->fields) {
        EXPECT_TRUE(f.name != "bannerAdId" && f.name != "interstitialAdId" && f.name != "rewardVideoAdId")
            << f.name << ": ad unit ids are deployment settings, not content";
    }
}

// Each result panel carries its ad step with an overlay of its own, hidden until the step shows it,
// and the menu's share button sends the share.
TEST_F(ShippedContent, AdStepsSitOnTheirPanelsWithTheirOwnOverlays) {
    const SceneDef& g = scene("GamePlay");
    struct Case {
        const char* panel;
        const char* dialog;
    };
    // The pause and complete panels share one dialog type, while the failed panel has its own.
    for (const Case& c :
         {Case{"Canvas/PausePannel", "PauseCompleteDlg"}, Case{"Canvas/CompletePannel", "PauseCompleteDlg"},
          Case{"Canvas/FailedPannel", "FailedDlg"}}) {
        SCOPED_TRACE(c.panel);
        const int panel = g.find(c.panel);
        ASSERT_GE(panel, 0);
        const ComponentDef* dlg = component(g, panel, c.dialog);
        ASSERT_NE(dlg, nullptr);
        const int overlay = refField(*dlg, "Loading");
        ASSERT_GE(overlay, 0);
        EXPECT_EQ(at(g, overlay).parent, panel) << "the panel's own overlay";
        EXPECT_EQ(at(g, panel).children.back(), overlay) << "drawn over the panel's buttons";
        EXPECT_FALSE(at(g, overlay).active);
    }
    const int loading = g.find("Canvas/Loading");
    ASSERT_GE(loading, 0);
    EXPECT_NE(component(g, loading, "LoadingScreenADS"), nullptr);
    for (const char* type : {"LoadPlayAreaADs", "AdInitialization"}) {
        bool found = false;
        // These steps may sit on any object, so the whole scene is scanned. Once found is true,
        // the remaining objects are not searched.
        for (int i = 0; i < static_cast<int>(g.objects.size()); ++i) found = found || component(g, i, type);
        EXPECT_TRUE(found) << type;
    }

    const SceneDef& m = scene("MainMenu");
    const int share = m.find("Canvas/MainMenuPannel/ShareButton");
    ASSERT_GE(share, 0);
    const ComponentDef* button = component(m, share, "UiButton");
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->onClick.size(), 1u);
    EXPECT_EQ(button->onClick[0].component, "SocialMedia_Sharing");
    EXPECT_EQ(button->onClick[0].operation, "ShareOnAllAppsInstalled");
    // The binding holds an object index and a component name. The click can only work if the
    // targeted object really carries that component.
    const ComponentDef* sharing = component(m, button->onClick[0].target, "SocialMedia_Sharing");
    ASSERT_NE(sharing, nullptr);
    for (const auto& f : sharing->fields)
        EXPECT_NE(f.name, "AppstoreLink") << "the store link is a deployment setting";
    EXPECT_NE(component(m, m.find("Canvas/Loading"), "LoadingScreenADSMainMenu"), nullptr);
}

TEST_F(ShippedContent, LevelPanelsHoldALockedButtonBoundToEveryLevel) {
    const SceneDef& s = scene("MainMenu");
    const int ls = s.find("LevelSelection");
    ASSERT_GE(ls, 0);
    const ComponentDef* sel = component(s, ls, "LevelSelection");
    ASSERT_NE(sel, nullptr);
    for (const char* f : {"MainMenuPannel", "VehicleSelectionPannel", "LevelSelectionPannel", "ModeSelection",
                          "SummerLevelsPannel", "WinterLevelsPannel", "Loading"}) {
        EXPECT_GE(refField(*sel, f), 0) << f;
    }
    EXPECT_FALSE(at(s, refField(*sel, "Loading")).active);
    for (auto [field, op] : {std::pair{"SummerLevelsPannel", "OnLevelSelectSummer"},
                             std::pair{"WinterLevelsPannel", "OnLevelSelectWinter"}}) {
        const int panel = refField(*sel, field);
        // The number of buttons wanted in the menu scene comes from the gameplay scene, so adding
        // a level without adding its button fails here. Summer is index 0 of levelModes() and
        // winter is index 1.
        const std::size_t levels =
            levelsOf(scene("GamePlay"), levelModes()[std::string(field) == "SummerLevelsPannel" ? 0 : 1])
                .size();
        ASSERT_EQ(at(s, panel).children.size(), levels) << field << ": a button for every level";
        for (std::size_t k = 0; k < levels; ++k) {
            const int b = child(s, panel, k);
            // Children count from 0 and levels from 1: the button at k = 0 is called Level1 and
            // must pass 1 as its argument.
            EXPECT_EQ(at(s, b).name, "Level" + std::to_string(k + 1));
            const ComponentDef* button = component(s, b, "UiButton");
            ASSERT_NE(button, nullptr);
            ASSERT_EQ(button->onClick.size(), 1u);
            // The target is compared as an index, so the click has to go to the very object that
            // holds the LevelSelection component.
            EXPECT_EQ(button->onClick[0].target, ls);
            EXPECT_EQ(button->onClick[0].operation, op);
            EXPECT_EQ(*button->onClick[0].argument.as<std::int32_t>(), static_cast<std::int32_t>(k + 1));
            // The lock has to be the first child of its button; anything placed before it would be
            // taken for the lock.
            const int lock = child(s, b, 0);
            ASSERT_GE(lock, 0);
            EXPECT_TRUE(at(s, lock).active) << "the lock of " << s.pathOf(b);
        }
    }
    std::set<std::string> modeCommands;
    for (const auto& o : s.objects) {
        for (const auto& c : o.components) {
            for (const auto& b : c.onClick) {
                // The operation is checked before the argument is read as text, because other
                // operations carry numbers, such as the level buttons.
                if (b.operation == "GenericFunctionLevelSelection")
                    modeCommands.insert(*b.argument.as<std::string>());
            }
        }
    }
    // Only these four have to be present; further commands in the scene are accepted.
    for (const char* cmd : {"Summer", "Winter", "BackMode", "Free"})
        EXPECT_TRUE(modeCommands.count(cmd)) << cmd;
}

TEST_F(ShippedContent, GameplayWiresTheControllerTruckAndPanels) {
    const SceneDef& s = scene("GamePlay");
    const int gco = s.find("GameController");
    ASSERT_GE(gco, 0);
    const ComponentDef* gc = component(s, gco, "GameController");
    const ComponentDef* timer = component(s, gco, "TimeCounter");
    ASSERT_NE(gc, nullptr);
    ASSERT_NE(timer, nullptr);
    // The field is optional, so the scene has to say false explicitly; leaving it out does not
    // pass.
    EXPECT_EQ(timer->enabled, std::optional<bool>(false));
    EXPECT_GE(refField(*timer, "TimerText"), 0);
    EXPECT_GE(refField(*timer, "timeup"), 0);
    for (const char* f : {"PausePannel", "CompletePannel", "FailedPannel", "Loading", "TruckLoadPannel",
                          "InstructionPannel", "Timers"}) {
        // Panels are reached through the controller's own fields, so this checks the wiring as
        // well as the hidden start state.
        const int p = refField(*gc, f);
        ASSERT_GE(p, 0) << f;
        EXPECT_FALSE(at(s, p).active) << f;
    }
    for (const char* f : {"Env", "Trucks", "LevelsMode", "TimeLapMode", "FreeMode", "CoinsTextCounter",
                          "meterchange", "CanvessTemp"}) {
        // Here only the reference matters; whether the object starts active is left open, unlike
        // for the panels above.
        EXPECT_GE(refField(*gc, f), 0) << f;
    }
    EXPECT_EQ(at(s, refField(*gc, "TruckLoadPannel")).children.size(), 2u);
    for (const auto& f : gc->fields) {
        if (f.name == "MusicGroup") {
            EXPECT_GE(f.value.items.size(), 2u);
        }
    }

    // The truck is taken from the controller's field, so the tag and components below are checked
    // on the object the game logic really uses.
    const int truck = refField(*gc, "Trucks");
    EXPECT_EQ(at(s, truck).tag, std::optional<std::string>("Player"));
    for (const char* t : {"RigidBody", "Collider", "AudioSource", "MissionHandler", "LevelFailedScript"}) {
        EXPECT_NE(component(s, truck, t), nullptr) << t;
    }
    const int door = refField(*component(s, truck, "MissionHandler"), "BackDoor");
    ASSERT_GE(door, 0);
    EXPECT_NE(component(s, door, "AnimationPlayer"), nullptr);
    // The cargo holder is found by position, as the first child of the truck, so nothing may be
    // put before it.
    const int holder = child(s, truck, 0);
    std::vector<std::string> cargo;
    for (int c : at(s, holder).children) {
        cargo.push_back(at(s, c).name);
        EXPECT_FALSE(at(s, c).active) << at(s, c).name;
    }
    // A vector comparison, so the order of the cargo objects matters as well as their names.
    EXPECT_EQ(cargo,
              (std::vector<std::string>{"Wood", "Crate", "Cement", "Drum", "Wheel", "Block", "Barrel"}));

    const int free = refField(*gc, "FreeMode");
    EXPECT_FALSE(at(s, free).active);
    EXPECT_EQ(at(s, child(s, free, 0)).name, "Start");
}

// The level rules are those of `haulroad check`; the levels are found in the files, however many.
TEST_F(ShippedContent, EveryLevelIsWinnableAndCanFail) {
    std::vector<ContentError> problems;
    checkLevelRules(result_->content, problems);
    std::string all;
    for (const auto& e : problems) all += e.text() + "\n";
    EXPECT_TRUE(problems.empty()) << all;

    const SceneDef& s = scene("GamePlay");
    const std::set<std::string> pickupKinds = {"Wood", "Crate", "Drum", "Wheel"};
    std::set<std::string> standsUsed, pickupsUsed;
    for (const LevelMode& mode : levelModes()) {
        const std::vector<int> levels = levelsOf(s, mode);
        // A minimum rather than an exact count, so new levels need no change here.
        EXPECT_GE(levels.size(), 10u) << mode.container;
        for (int level : levels) {
            for (int o : subtree(s, level)) {
                // An object without a tag is treated as having an empty one, which matches none of
                // the pickup kinds.
                const std::string tag = at(s, o).tag.value_or("");
                if (component(s, o, "OnStandtrigger")) standsUsed.insert(tag);
                // The tag alone is not enough: the object also needs a trigger collider to count
                // as a pickup.
                if (pickupKinds.count(tag) && hasSolidCollider(s, o, true)) pickupsUsed.insert(tag);
            }
        }
    }
    // The sets collect distinct tags over both modes, so ten levels that share one stand tag add
    // just one entry.
    EXPECT_GE(standsUsed.size(), 3u);
    EXPECT_GE(pickupsUsed.size(), 3u);
}

// The dressing the gameplay scene shows: an orbit camera the player can turn, a painted ground of a
// real level's size with both seasons on it, rippling ponds, arrows along every road, spinning wheels.
TEST_F(ShippedContent, GameplayIsDressed) {
    const SceneDef& s = scene("GamePlay");
    const int camera = s.find("Env/Dressing/Camera-4-Orbit");
    ASSERT_GE(camera, 0);
    const ComponentDef* orbit = component(s, camera, "CameraMove");
    ASSERT_TRUE(orbit);
    bool canDrag = false;
    // The literal is read only for the field named canDrag, because the name is tested first and
    // the other fields may hold values that are not bools.
    for (const auto& f : orbit->fields) canDrag |= f.name == "canDrag" && *f.value.literal.as<bool>();
    EXPECT_TRUE(canDrag) << "the player can turn the camera";
    EXPECT_TRUE(component(s, camera, "Camera"));

    // The result is null if the asset is missing or is not terrain data; the assertion below
    // covers both.
    const auto ground =
        std::dynamic_pointer_cast<TerrainData>(result_->content.assets.find("gameplay-ground"));
    ASSERT_TRUE(ground);
    EXPECT_GE(ground->resolution(), 512);
    EXPECT_EQ(ground->layers(), 4);
    const std::vector<TerrainData::LayerSummary> layers = ground->summary();
    EXPECT_EQ(layers[0].max, 1.0f) << "summer ground somewhere";
    EXPECT_EQ(layers[1].max, 1.0f) << "winter ground somewhere";
    bool both = false;
    const SplatMap map = ground->splatMap();
    // Both loop conditions test the flag, so the search stops at the first cell where layers 0 and
    // 1 each have some weight.
    for (int i = 0; i < map.width() && !both; ++i)
        for (int j = 0; j < map.height() && !both; ++j) both = map.at(i, j, 0) > 0 && map.at(i, j, 1) > 0;
    EXPECT_TRUE(both) << "cells painted with both seasons";
    const int season = s.find("Env/Dressing/Season");
    ASSERT_GE(season, 0);
    const ComponentDef* changer = component(s, season, "TerrainTextureChanger");
    ASSERT_TRUE(changer);
    // Both sides are object indices, so the season changer must point at this very ground object.
    EXPECT_EQ(refField(*changer, "terrain"), s.find("Env/Dressing/Ground"));

    int ponds = 0, roads = 0;
    for (int o = 0; o < static_cast<int>(s.objects.size()); ++o) {
        const ObjectDef& d = at(s, o);
        if (d.name == "Water") {
            ++ponds;
            EXPECT_TRUE(component(s, o, "WaterMover") && component(s, o, "Renderer")) << s.pathOf(o);
        }
        if (d.name == "Road") {
            ++roads;
            int arrows = 0;
            // Looks through the children of the road's parent and adds 1 for each that carries the
            // arrow component, so a Road must not be a root object.
            for (int sibling : at(s, d.parent).children)
                arrows += component(s, sibling, "ChangeOffsetSideArrows") != nullptr;
            EXPECT_EQ(arrows, 2) << s.pathOf(o) << ": an arrow strip along each side";
        }
    }
    // Exact counts over the whole scene: adding or removing an object named Water or Road means
    // changing these numbers too.
    EXPECT_EQ(ponds, 31);
    EXPECT_EQ(roads, 30);

    const int wheels = s.find("Truck/Wheels");
    ASSERT_GE(wheels, 0);
    ASSERT_EQ(at(s, wheels).children.size(), 4u);
    for (int w : at(s, wheels).children) EXPECT_TRUE(component(s, w, "WheelRotation")) << s.pathOf(w);
    EXPECT_EQ(at(s, child(s, s.find("Truck"), 0)).name, "CargoHolder")
        << "the wheels come after the cargo holder";

    const int hints = s.find("Canvas/InstructionPannel");
    const ComponentDef* typing = component(s, hints, "Auto_Typing");
    ASSERT_TRUE(typing);
    // The typing component must write to the text on its own object, so the reference has to lead
    // back to the panel that holds it.
    EXPECT_EQ(refField(*typing, "text1"), hints);
}

}  // namespace
}  // namespace haulroad
