// `haulroad check` on temporary copies of the shipped content: a level added by the recipe of
// docs/content.md passes, and each broken copy fails with the file and line of the fault.
#include "app/CheckCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/DriveCommand.h"
#include "app/SimCommand.h"
#include "app/TempDir.h"
#include "platform/engine/Engine.h"
#include "scenes/ContentLoader.h"
#include "scenes/GameScenes.h"
#include "scenes/GameTypes.h"
#include "scenes/LevelRules.h"

namespace haulroad::app {
namespace {

namespace fs = std::filesystem;

// Runs the content checks, the scripted simulator and the autopilot on a private copy of the
// content, so that a test can break or extend it freely. SetUp copies the folders, edit() changes
// one place in a file, and the command under test then reads the copy through its root path or, in
// GameOnCopy, through an environment variable. Parameterised suites make one table row into one
// edit and the problems it must cause. Results are read as exit codes, as printed text and as
// lists of problems with file and line.
class CheckCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        // With an empty path the copies below would go to relative folders under the working
        // directory. A fatal failure here also keeps the test body from running.
        ASSERT_FALSE(dir.path().empty());
        for (const char* folder : {"content", "assets"})
            fs::copy(fs::path(HAULROAD_SOURCE_DIR) / folder, dir.path() / folder,
                     fs::copy_options::recursive);
    }

    // Binary mode keeps line endings as they are, so an edit changes nothing but its own text. A
    // file that cannot be opened reads as an empty string, which edit() then reports as not
    // holding the text it looks for.
    std::string read(const std::string& rel) const {
        std::ifstream in(dir.path() / rel, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces the whole file. The stream is a temporary that closes at the end of the statement,
    // so the text is on disk before the next read.
    void write(const std::string& rel, const std::string& text) const {
        std::ofstream(dir.path() / rel, std::ios::binary) << text;
    }
    /// Replaces the first `from` in the file with `to`; the case is wrong if `from` is not there.
    void edit(const std::string& rel, const std::string& from, const std::string& to) const {
        std::string text = read(rel);
        // Just the first match is changed. A pattern that occurs several times in a file therefore
        // needs enough context, such as the tag line before a position, to hit the intended
        // object.
        const auto at = text.find(from);
        // The failure ends this helper with the file untouched, but the calling test runs on and
        // may report further failures; the first message is the one to look at.
        ASSERT_NE(at, std::string::npos) << rel << " holds no " << from;
        text.replace(at, from.size(), to);
        write(rel, text);
    }

    /// The TOML blocks of "Adding a level" in docs/content.md, in order, without the indentation
    /// of the list they sit in: what a designer copies is what the test copies.
    static std::vector<std::string> recipeBlocks() {
        std::ifstream in(fs::path(HAULROAD_SOURCE_DIR) / "docs/content.md");
        std::vector<std::string> blocks;
        bool inRecipe = false, inBlock = false;
        for (std::string line; std::getline(in, line);) {
            // Tested on the raw line, so a heading has to start in the first column. The exact
            // heading opens the section and the next line that starts with '#' closes it; an
            // indented TOML comment inside a block does not.
            if (line.rfind("#", 0) == 0) inRecipe = line == "### Adding a level";
            if (!inRecipe) continue;
            // A blank line has no first non-space character and becomes an empty body, so blank
            // lines inside a block are kept. Dropping the indentation does not change what the
            // keys and tables mean in TOML.
            const std::size_t indent = line.find_first_not_of(' ');
            const std::string body = indent == std::string::npos ? "" : line.substr(indent);
            if (body.rfind("```", 0) == 0) {
                // A fence inside a block closes it, and one outside opens a block if it is exactly
                // ```toml. A block in another language leaves inBlock false at both of its fences,
                // so its lines are passed over.
                inBlock = !inBlock && body == "```toml";
                if (inBlock) blocks.emplace_back();
                continue;
            }
            if (inBlock) blocks.back() += body + "\n";
        }
        return blocks;
    }

    // The recipe of docs/content.md, "Adding a level", step by step.
    void addSummerLevel16() const {
        const std::vector<std::string> blocks = recipeBlocks();
        // Guards the two index accesses below: if the document gains or loses a block, the helper
        // stops here before it uses the wrong one.
        ASSERT_EQ(blocks.size(), 2u) << "the recipe's two TOML blocks: the include, then the button";
        fs::copy_file(dir.path() / "content/levels/summer-15.toml",
                      dir.path() / "content/levels/summer-16.toml");
        // The new include follows directly after that of level 15, so the added level comes last
        // in its mode. The block from the document ends in a newline of its own.
        edit("content/scenes/gameplay.toml", "include = \"levels/summer-15.toml\"\n",
             "include = \"levels/summer-15.toml\"\n\n" + blocks[0]);
        // edit() takes the first match, so the new button goes after the first one labelled 15 in
        // the menu file.
        edit("content/scenes/mainmenu.toml", "text = \"15\"\n", "text = \"15\"\n\n" + blocks[1]);
    }

    /// Runs a script on the game built from the copy; what it printed on standard error when a
    /// step failed, else "".
    std::string simOnCopy(const std::string& script) const {
        // The script is handed over through the input stream, and the settings come from the
        // source tree since the copy holds no config folder.
        SimCommand::Options o;
        o.script = "-";
        o.quiet = true;
        o.settings = fs::path(HAULROAD_SOURCE_DIR) / "config/settings.toml";
        const fs::path root = dir.path();
        // Takes the place of the game's usual scene setup, so that the content comes from the copy
        // without touching the environment. Problems are returned in place of registering scenes,
        // which leaves a faulty copy without any scene to play.
        const SimCommand::SceneSetup copy = [root](Engine& engine) {
            registerGameTypes();
            const ContentResult loaded = loadContent(root);
            std::vector<std::string> problems;
            for (const ContentError& e : loaded.errors) problems.push_back(e.text());
            if (problems.empty()) registerGameScenes(engine, loaded.content);
            return problems;
        };
        std::istringstream in(script);
        std::ostringstream out, err;
        const int code = SimCommand(o, copy).run(in, out, err);
        // Returning the error text rather than the code lets a test compare with "" and print the
        // failing step when they differ.
        return code == 0 ? std::string() : "exit " + std::to_string(code) + ": " + err.str();
    }

    // The framework builds a new fixture object for each test, so each one has its own copy and
    // edits do not carry over.
    TempDir dir{"haulroad-check-"};
};

// Checks the added level twice: by the summary that the command prints, and by loading the content
// and asking the level rules which levels they see.
TEST_F(CheckCopy, ALevelAddedByTheRecipePasses) {
    addSummerLevel16();
    std::ostringstream out, err;
    EXPECT_EQ(runCheck(dir.path(), out, err), 0) << err.str();
    EXPECT_NE(out.str().find("16 levels in LevelsMode"), std::string::npos) << out.str();

    registerGameTypes();
    const ContentResult loaded = loadContent(dir.path());
    ASSERT_TRUE(loaded.ok());
    // Refers into `loaded`, which must therefore outlive it; the check above makes sure that the
    // content came through without problems before the scene is looked up.
    const SceneDef& gameplay = *loaded.content.scene("GamePlay");
    const std::vector<int> levels = levelsOf(gameplay, levelModes()[0]);
    ASSERT_EQ(levels.size(), 16u);
    // The last of the 16 must be the added one, so the position in the file and the path given by
    // the recipe are both right.
    EXPECT_EQ(gameplay.pathOf(levels.back()), "LevelsMode/Level16");
}

// The level added by the recipe is played as a player would: winning level 15 opens it, the menu
// starts it and it is driven to its finish, which opens no level after it.
TEST_F(CheckCopy, ALevelAddedByTheRecipeIsOpenedAndPlayedToItsFinish) {
    addSummerLevel16();
    // Used twice, once for level 15 and again after returning to the menu, when the added level
    // has been opened.
    const std::string menuToSummer =
        "until-scene MainMenu 20\n"
        "click Canvas/MainMenuPannel/PlayButton\n"
        "click Canvas/LevelSelectionPannel/ModeSelection/SummerButton\n";
    // Builds the steps that win one level: pick-up stand, delivery stand, then finish, with 8.1 s
    // after each stand before the truck enters the next trigger. win(16) addresses
    // LevelsMode/Level16 throughout, so the copied level must keep the object names of level 15.
    auto win = [](int level) {
        const std::string at = "LevelsMode/Level" + std::to_string(level);
        return "until-scene GamePlay 20\n"
               "expect active " +
               at +
               " yes\n"
               "click Canvas/Hud/DriveButton\n"
               "enter Truck " +
               at +
               "/LevelsData/PickupStand\n"
               "seconds 8.1\n"
               "enter Truck " +
               at +
               "/EndPointData/DeliveryStand\n"
               "seconds 8.1\n"
               "enter Truck " +
               at +
               "/ParkingData/Finish\n"
               "expect active Canvas/CompletePannel yes\n";
    };
    // The unlock count starts at 15, so child #0 of button 16 is on before level 15 is won and off
    // afterwards. The journal is cleared before level 16 is played; otherwise the unlock line from
    // level 15 would break the check that winning the last level unlocks nothing.
    const std::string script =
        "pref UnlockLevelsSummer int 15\n"
        "network none\n"
        "boot\n" +
        menuToSummer +
        "expect self Canvas/LevelSelectionPannel/SummerLevelsPannel/Level16/#0 yes\n"
        "click Canvas/LevelSelectionPannel/SummerLevelsPannel/Level15\n" +
        win(15) +
        "expect journal game \"level unlocked: summer 16\"\n"
        "expect pref UnlockLevelsSummer 16\n"
        "click Canvas/CompletePannel/MainMenuButton\n" +
        menuToSummer +
        "expect self Canvas/LevelSelectionPannel/SummerLevelsPannel/Level16/#0 no\n"
        "journal clear\n"
        "click Canvas/LevelSelectionPannel/SummerLevelsPannel/Level16\n" +
        win(16) +
        "expect journal game \"level complete\"\n"
        "expect no-journal game \"level unlocked\"\n"
        "expect pref UnlockLevelsSummer 16\n";
    EXPECT_EQ(simOnCopy(script), "");
}

// "All levels" in the coin shop takes in the added level: every button of each mode's panel.
TEST_F(CheckCopy, ALevelAddedByTheRecipeComesWithAllLevelsBought) {
    addSummerLevel16();
    // The purchase uses up exactly the 30000 coins given here. The counts then differ by mode, 16
    // for summer with its added button and 15 for winter, which a fixed number for both modes
    // would get wrong.
    EXPECT_EQ(simOnCopy("pref Game_Coins int 30000\n"
                        "boot\n"
                        "until-scene MainMenu 20\n"
                        "click Canvas/MainMenuPannel/ShopButton\n"
                        "click Canvas/ShopPanel/Item6Button\n"
                        "click Canvas/ShopPanel/ConfirmLevels/Item6/YesButton\n"
                        "expect pref Game_Coins 0\n"
                        "expect pref UnlockLevelsSummer 16\n"
                        "expect pref UnlockLevelsWinter 15\n"),
              "");
}

// One edit that breaks one rule. The edited file and the reported one may differ: renaming the
// RoadFailed wall in summer-01.toml is reported in gameplay.toml, where the level object stands.
struct BrokenCase {
    const char* rule;
    const char* file;  // the file edited
    // Must occur in the file as written, and its first occurrence must be the place meant, because
    // that is the one replaced.
    const char* from;
    const char* to;
    const char* reportedFile;  // where the problem must be reported
    const char* says;          // a part of the message
};

// The test framework finds this by the argument's namespace and uses it to name the failing case;
// without it the struct would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.rule;
}

// Adds the table row to the fixture; SetUp still makes a fresh copy for each row.
class BrokenCopy : public CheckCopy, public ::testing::WithParamInterface<BrokenCase> {};

// The command runs for its exit code and printed text, and checkContent separately for the same
// problems as data, so that file and line can be compared without parsing the output.
TEST_P(BrokenCopy, FailsWithFileAndLine) {
    const BrokenCase& c = GetParam();
    edit(c.file, c.from, c.to);
    std::ostringstream out, err;
    EXPECT_EQ(runCheck(dir.path(), out, err), 2);
    bool found = false;
    for (const ContentError& e : checkContent(dir.path())) {
        // An edit may cause further problems besides the one meant. Those are passed over here; it
        // is enough that one with the expected words exists, and each one that has them must have
        // the right place.
        if (e.message.find(c.says) == std::string::npos) continue;
        found = true;
        EXPECT_EQ(e.file, c.reportedFile) << e.text();
        // A line of 0 or less would mean that the problem has no known place in the file.
        EXPECT_GT(e.line, 0) << e.text();
        EXPECT_NE(err.str().find(e.text()), std::string::npos) << "printed as file:line: problem";
    }
    EXPECT_TRUE(found) << "no problem saying '" << c.says << "' in:\n" << err.str();
    // Searching backwards from position 0 can match just at the start, so this tests that the
    // output begins with the root.
    EXPECT_EQ(err.str().rfind("content root " + dir.path().string(), 0), 0u) << "the root comes first";
}

// Each row changes as little as it can. Some need a second look: putting level 14 in the place of
// 15 moves a level without a finish to the end. Positions in messages are those within the level
// and not within a group, so a crate set to -60 is reported at -21.5 because its groups add 38.5.
// The timed Level16 includes a summer level, which states no time limit, and the problem is
// reported in that included file.
INSTANTIATE_TEST_SUITE_P(
    LevelRules, BrokenCopy,
    ::testing::Values(
        BrokenCase{"start marker first", "content/levels/summer-03.toml", "path = \"Start\"",
                   "path = \"Begin\"", "content/levels/summer-03.toml", "child 0 must be the start marker"},
        BrokenCase{"water wired", "content/levels/summer-01.toml", "type = \"WaterCollision\"",
                   "type = \"AudioSource\"", "content/levels/summer-01.toml",
                   "'Water' needs a trigger Collider"},
        BrokenCase{"road edge wall present", "content/levels/summer-01.toml", "path = \"RoadFailed\"",
                   "path = \"RoadEdge\"", "content/scenes/gameplay.toml", "no 'RoadFailed' wall"},
        BrokenCase{"stand wired to its delivery", "content/levels/summer-01.toml",
                   "EndPointData = { ref = \"EndPointData\" }\n", "", "content/levels/summer-01.toml",
                   "EndPointData is not set"},
        BrokenCase{"finish is a trigger", "content/levels/summer-01.toml", "tag = \"Finish\"",
                   "tag = \"Untagged\"", "content/levels/summer-01.toml", "no finish in ParkingData"},
        BrokenCase{"pick-up stand beside its group", "content/levels/summer-01.toml",
                   "path = \"LevelsData/PickupStand\"", "path = \"LevelsData/PickupPointData/PickupStand\"",
                   "content/levels/summer-01.toml", "inside PickupPointData"},
        BrokenCase{"pick-up reveals an inactive bay", "content/levels/summer-12.toml",
                   "path = \"CargoPickup/EmptyBay\"\nactive = false", "path = \"CargoPickup/EmptyBay\"",
                   "content/levels/summer-12.toml", "must start inactive"},
        BrokenCase{"end point after the pick-up", "content/levels/summer-12.toml", "tag = \"EndPoint\"",
                   "tag = \"Untagged\"", "content/levels/summer-12.toml", "without an end point"},
        BrokenCase{"last level ends at a finish", "content/scenes/gameplay.toml",
                   "include = \"levels/summer-15.toml\"", "include = \"levels/summer-14.toml\"",
                   "content/scenes/gameplay.toml", "must end at a finish"},
        BrokenCase{"level 10 ends at a finish", "content/scenes/gameplay.toml",
                   "include = \"levels/winter-10.toml\"", "include = \"levels/winter-11.toml\"",
                   "content/scenes/gameplay.toml", "level 10 must end at a finish"},
        BrokenCase{"a menu button per level", "content/scenes/mainmenu.toml",
                   "operation = \"OnLevelSelectSummer\", argument = 15",
                   "operation = \"OnLevelSelectSummer\", argument = 14", "content/scenes/mainmenu.toml",
                   "with argument 15"},
        BrokenCase{"one object per path", "content/levels/summer-01.toml",
                   "path = \"ParkingData/ParkingLines\"", "path = \"ParkingData/Finish\"",
                   "content/levels/summer-01.toml", "a second object at the path"},
        BrokenCase{"one component per type", "content/levels/summer-01.toml", "type = \"WaterMover\"",
                   "type = \"WaterCollision\"", "content/levels/summer-01.toml", "a second WaterCollision"},
        BrokenCase{"a level states its road", "content/levels/summer-01.toml",
                   "roadLine = [[0, -5], [0, 95]]\n", "", "content/scenes/gameplay.toml", "states no road"},
        BrokenCase{"nothing blocks the road", "content/levels/summer-01.toml",
                   "path = \"Terrain\"\nposition = [0, 0, -6]", "path = \"Terrain\"\nposition = [0, 0, 30]",
                   "content/levels/summer-01.toml", "'Terrain' blocks the road at (0.0, 29.0)"},
        BrokenCase{"the finish after the delivery stand", "content/levels/summer-01.toml",
                   "path = \"ParkingData/Finish\"\ntag = \"Finish\"\nposition = [0, 0, 76.5]",
                   "path = \"ParkingData/Finish\"\ntag = \"Finish\"\nposition = [0, 0, 45]",
                   "content/levels/summer-01.toml", "the finish (0.0, 45.0) comes before the delivery stand"},
        BrokenCase{"the finish lies on the road", "content/levels/summer-03.toml", "position = [0, 0, 93.5]",
                   "position = [0, 0, 130]", "content/levels/summer-03.toml",
                   "the finish (0.0, 130.0) is off the road"},
        BrokenCase{"a stand lies on the road", "content/levels/summer-07.toml",
                   "tag = \"drum\"\nposition = [0, 0, 37.5]", "tag = \"drum\"\nposition = [9, 0, 37.5]",
                   "content/levels/summer-07.toml", "the pick-up stand (9.0, 37.5) is off the road"},
        BrokenCase{"stands in driving order", "content/levels/summer-09.toml",
                   "tag = \"wheel\"\nposition = [0, 0, 42.5]", "tag = \"wheel\"\nposition = [0, 0, 120]",
                   "content/levels/summer-09.toml",
                   "the delivery stand (0.0, 93.5) comes before the pick-up stand"},
        BrokenCase{"no water on the start", "content/levels/summer-05.toml",
                   "path = \"Water\"\nposition = [3.5, 0, 52]", "path = \"Water\"\nposition = [0, 0, 1]",
                   "content/levels/summer-05.toml", "'Water' covers the start"},
        BrokenCase{"a cargo pick-up lies on the road in its group", "content/levels/winter-01.toml",
                   "tag = \"Crate\"", "tag = \"Crate\"\nposition = [0, 0, -60]",
                   "content/levels/winter-01.toml", "the cargo pick-up (0.0, -21.5) is off the road"},
        BrokenCase{"a countdown that runs", "content/levels/winter-03.toml",
                   "timeLimitMinutes = 4\ntimeLimitSeconds = 0", "timeLimitMinutes = 0\ntimeLimitSeconds = 0",
                   "content/levels/winter-03.toml", "the time limit 0:00 cannot run"},
        BrokenCase{"no negative minutes", "content/levels/winter-03.toml", "timeLimitMinutes = 4",
                   "timeLimitMinutes = -1", "content/levels/winter-03.toml",
                   "LevelLayout.timeLimitMinutes must be"},
        BrokenCase{"a timed level beyond the table states its limit", "content/scenes/gameplay.toml",
                   "include = \"levels/winter-15.toml\"",
                   "include = \"levels/winter-15.toml\"\n\n[[object]]\npath = \"TimeLapMode/Level16\"\n"
                   "active = false\ninclude = \"levels/summer-15.toml\"",
                   "content/levels/summer-15.toml", "must state its time limit"},
        BrokenCase{"a window action the window has", "content/input.toml", "back = [\"Escape\"]",
                   "bak = [\"Escape\"]", "content/input.toml",
                   "unknown action 'bak' (the window's actions: back, debug, reload, screenshot) (did you "
                   "mean 'back'?)"},
        BrokenCase{"an action's key the window has", "content/input.toml", "reload = [\"F5\"]",
                   "reload = [\"F55\"]", "content/input.toml",
                   "action 'reload': unknown key 'F55' (did you mean"},
        BrokenCase{"a key is an axis's or an action's, not both", "content/input.toml", "reload = [\"F5\"]",
                   "reload = [\"W\"]", "content/input.toml",
                   "action 'reload': the key 'W' is a positive key of axis Vertical already"},
        BrokenCase{"a key runs one action", "content/input.toml", "screenshot = [\"F12\"]",
                   "screenshot = [\"F3\"]", "content/input.toml",
                   "action 'screenshot': the key 'F3' is the key of the action debug already"},
        BrokenCase{"an axis is fed by keys the window has", "content/input.toml",
                   "positive = [\"Up\", \"W\"]", "positive = [\"Up\", \"Wup\"]", "content/input.toml",
                   "axis 'Vertical': unknown key 'Wup'"},
        BrokenCase{"an axis is fed by gamepad inputs there are", "content/input.toml",
                   "padPositive = [\"Right Trigger\"]", "padPositive = [\"Right Triger\"]",
                   "content/input.toml",
                   "unknown gamepad input 'Right Triger' (did you mean 'Right Trigger'?)"},
        BrokenCase{"the gamepad's buttons are buttons there are", "content/input.toml", "drive = [\"A\"]",
                   "drive = [\"South\"]", "content/input.toml",
                   "the gamepad's 'drive': unknown gamepad input 'South'"},
        BrokenCase{"the gamepad's dead zone leaves room to push", "content/input.toml", "deadZone = 0.2",
                   "deadZone = 1.5", "content/input.toml", "deadZone must be a number from 0 to 0.9"},
        BrokenCase{"an on-screen control holds a declared axis", "content/scenes/gameplay/controls.toml",
                   "axis = \"Horizontal\"", "axis = \"Horizontl\"", "content/scenes/gameplay/controls.toml",
                   "holds the axis 'Horizontl', which content/input.toml does not declare (did you mean "
                   "'Horizontal'?)"},
        BrokenCase{"the garage's truck count fits its lists", "content/scenes/menu/menu.toml",
                   "LastIndex = 5", "LastIndex = 6", "content/scenes/menu/menu.toml",
                   "LastIndex is 6 but Vehicles_List holds 5 and trucktextures 5"}));

// A sixth truck is linked edits in four places (docs/content.md, "Adding a truck"): all of them
// pass; each one left out, or made wrong, is told where it shows.
struct TruckEdit {
    // Relative to the copy's root, as edit() expects it.
    const char* file;
    // Text that the file still holds when this step is reached; several steps change the same
    // file, so no step may use up the text of a later one.
    const char* from;
    const char* to;
};

// The steps in the order that TruckStep numbers them. A step inserted or moved here must be moved
// there too, or the cases would leave out a different edit from the one they name.
const std::vector<TruckEdit>& sixthTruck() {
    // LastIndex is a count despite its name: 5 goes with entries 0 to 4, and the sixth truck
    // raises it to 6. The new paint is a new asset name for a texture file that is there already,
    // so the copy needs no extra image.
    static const std::vector<TruckEdit> edits = {
        {"content/scenes/trucks.toml", "ID = 4\n_VehiclePrice = 18750\n",
         "ID = 4\n_VehiclePrice = 18750\n\n[[object]]\npath = \"Truck5\"\n\n[[object.component]]\n"
         "type = \"Vehicle\"\nID = 5\n_VehiclePrice = 30000\n"},
        {"content/assets.toml", "truck-black = \"assets/textures/truck-black.png\"\n",
         "truck-black = \"assets/textures/truck-black.png\"\ntruck-white = "
         "\"assets/textures/truck-red.png\"\n"},
        {"content/scenes/menu/menu.toml", "{ ref = \"VehicleSelection/Trucks/Truck4\" }]",
         "{ ref = \"VehicleSelection/Trucks/Truck4\" }, { ref = \"VehicleSelection/Trucks/Truck5\" }]"},
        {"content/scenes/menu/menu.toml", "{ asset = \"truck-black\" }]",
         "{ asset = \"truck-black\" }, { asset = \"truck-white\" }]"},
        {"content/scenes/menu/menu.toml", "LastIndex = 5", "LastIndex = 6"},
        {"content/scenes/gameplay.toml", "{ ref = \"TruckPaint/Trucks/Truck4\" }]",
         "{ ref = \"TruckPaint/Trucks/Truck4\" }, { ref = \"TruckPaint/Trucks/Truck5\" }]"},
        {"content/scenes/gameplay.toml", "{ asset = \"truck-black\" }]",
         "{ asset = \"truck-black\" }, { asset = \"truck-white\" }]"},
    };
    return edits;
}

// Positions in the list of sixthTruck(), from 0 for the object to 6 for the driven truck's paints.
// The enumeration is unscoped so that its values convert to the int entries of leftOut.
enum TruckStep { kObject, kPaintAsset, kGarageList, kGaragePaints, kLastIndex, kDrivenList, kDrivenPaints };

// The recipe with some steps missing, wrong, or both unchanged. Because `wrong` is applied last,
// it can target text that the recipe itself has just inserted, such as the new truck's "ID = 5".
struct TruckCase {
    const char* fault;
    std::vector<int> leftOut;      // steps of sixthTruck() not made
    std::vector<TruckEdit> wrong;  // then these edits, on top of the recipe
    /// Every problem reported, in order: its file and a part of its message (none: it passes).
    std::vector<std::pair<std::string, std::string>> says;
};

// Names the case in failure output, as for BrokenCase.
void PrintTo(const TruckCase& c, std::ostream* os) {
    *os << c.fault;
}

class SixthTruck : public CheckCopy, public ::testing::WithParamInterface<TruckCase> {};

// Makes the recipe's edits apart from those left out, applies the wrong ones, and then requires
// the list of problems to match exactly in number, order, file and wording.
TEST_P(SixthTruck, IsCheckedAcrossItsLists) {
    const TruckCase& c = GetParam();
    const std::vector<TruckEdit>& edits = sixthTruck();
    for (int k = 0; k < static_cast<int>(edits.size()); ++k) {
        if (std::find(c.leftOut.begin(), c.leftOut.end(), k) == c.leftOut.end())
            edit(edits[k].file, edits[k].from, edits[k].to);
    }
    for (const TruckEdit& e : c.wrong) edit(e.file, e.from, e.to);
    const std::vector<ContentError> problems = checkContent(dir.path());
    std::string all;
    for (const ContentError& e : problems) all += e.text() + "\n";
    // Fatal, because the loop below uses one index for both lists. The exact count is also what
    // shows that one slip does not set off a row of other messages.
    ASSERT_EQ(problems.size(), c.says.size()) << "no follow-on problems:\n" << all;
    for (std::size_t i = 0; i < problems.size(); ++i) {
        EXPECT_EQ(problems[i].file, c.says[i].first) << all;
        EXPECT_GT(problems[i].line, 0) << all;
        EXPECT_NE(problems[i].message.find(c.says[i].second), std::string::npos) << all;
    }
}

// Leaving out the object gives two problems, since the garage and the driven truck both refer to
// it. When the paint alone is added, the garage's own mismatch of 6 paints and 5 trucks is told
// and the comparison with the driven truck is not. Entries count from 0, so the fifth and sixth
// trucks are entries 4 and 5. Where the last two are swapped, both positions differ but the first
// is the one reported.
INSTANTIATE_TEST_SUITE_P(
    GarageRules, SixthTruck,
    ::testing::Values(
        TruckCase{"every edit made", {}, {}, {}},
        TruckCase{
            "the object left out",
            {kObject},
            {},
            {{"content/scenes/gameplay.toml", "'TruckPaint/Trucks/Truck5' resolves to nothing"},
             {"content/scenes/menu/menu.toml", "'VehicleSelection/Trucks/Truck5' resolves to nothing"}}},
        TruckCase{"the garage's list not extended",
                  {kGarageList},
                  {},
                  {{"content/scenes/menu/menu.toml",
                    "LastIndex is 6 but Vehicles_List holds 5 and trucktextures 6"}}},
        TruckCase{"the garage's paints not extended",
                  {kGaragePaints},
                  {},
                  {{"content/scenes/menu/menu.toml",
                    "LastIndex is 6 but Vehicles_List holds 6 and trucktextures 5"}}},
        TruckCase{"LastIndex not raised",
                  {kLastIndex},
                  {},
                  {{"content/scenes/menu/menu.toml",
                    "LastIndex is 5 but Vehicles_List holds 6 trucks: the garage shows only the first 5"}}},
        TruckCase{"only the paint added to the garage",
                  {kGarageList, kLastIndex, kDrivenList, kDrivenPaints},
                  {},
                  {{"content/scenes/menu/menu.toml", "trucktextures holds 6 paints for 5 trucks"}}},
        TruckCase{
            "the driven truck's list not extended",
            {kDrivenList},
            {},
            {{"content/scenes/gameplay.toml", "TruckPaint.Vehicles_List holds 5 trucks but the garage 6"}}},
        TruckCase{"the driven truck's paints not extended",
                  {kDrivenPaints},
                  {},
                  {{"content/scenes/gameplay.toml",
                    "TruckPaint.trucktextures holds 5 paints but the garage has 6"}}},
        TruckCase{"the new truck takes an ID in use",
                  {},
                  {{"content/scenes/trucks.toml", "ID = 5", "ID = 4"}},
                  {{"content/scenes/menu/menu.toml", "entries 4 and 5 are both truck ID 4"}}},
        TruckCase{
            "the driven truck's paints in another order",
            {},
            {{"content/scenes/gameplay.toml", "{ asset = \"truck-black\" }, { asset = \"truck-white\" }]",
              "{ asset = \"truck-white\" }, { asset = \"truck-black\" }]"}},
            {{"content/scenes/gameplay.toml",
              "trucktextures entry 4 is 'truck-white' but the garage's is 'truck-black'"}}},
        TruckCase{"the driven truck's list in another order",
                  {},
                  {{"content/scenes/gameplay.toml",
                    "{ ref = \"TruckPaint/Trucks/Truck4\" }, { ref = \"TruckPaint/Trucks/Truck5\" }]",
                    "{ ref = \"TruckPaint/Trucks/Truck5\" }, { ref = \"TruckPaint/Trucks/Truck4\" }]"}},
                  {{"content/scenes/gameplay.toml",
                    "Vehicles_List entry 4 is truck ID 5 but the garage's is ID 4"}}}));

// A level that breaks a rule of `check` still runs under `sim`: each broken rule is said on
// standard error and in a journal `log` line, and the script goes on; sound content says nothing.
class GameOnCopy : public CheckCopy {
  protected:
    // The base class has to run first, since the variable must point to a folder that is already
    // filled. The old value is copied into a string before setenv, which may invalidate the
    // pointer that getenv returned.
    void SetUp() override {
        CheckCopy::SetUp();
        if (const char* old = std::getenv("HAULROAD_CONTENT_ROOT")) saved_ = old;
        setenv("HAULROAD_CONTENT_ROOT", dir.path().c_str(), 1);
    }
    // The environment belongs to the whole process, so the former state is restored for the tests
    // that follow. A variable that was not set is removed again and not left as an empty one.
    void TearDown() override {
        if (saved_) {
            setenv("HAULROAD_CONTENT_ROOT", saved_->c_str(), 1);
        } else {
            unsetenv("HAULROAD_CONTENT_ROOT");
        }
    }
    /// Runs `script` through `haulroad sim` on the game as it starts from the copy.
    int sim(const std::string& script, std::string& err) const {
        SimCommand::Options o;
        o.script = "-";
        o.quiet = true;
        o.settings = fs::path(HAULROAD_SOURCE_DIR) / "config/settings.toml";
        std::istringstream in(script);
        std::ostringstream out, errs;
        // Uses the game's own scene setup, unlike simOnCopy(). No path is passed, so the copy is
        // found through HAULROAD_CONTENT_ROOT.
        const int code = SimCommand(o, SimCommand::gameScenes()).run(in, out, errs);
        err = errs.str();
        return code;
    }

  private:
    // Without a value when the variable was not set, which is a different state from one set to an
    // empty text.
    std::optional<std::string> saved_;
};

TEST_F(GameOnCopy, ABrokenLevelRuleIsAWarningThatRunsOn) {
    // Moves the stand 9 units to the side, off the road, while the level can still be loaded and
    // started.
    edit("content/levels/summer-07.toml", "tag = \"drum\"\nposition = [0, 0, 37.5]",
         "tag = \"drum\"\nposition = [9, 0, 37.5]");
    std::string err;
    // Stops after the colon before the line number, so that adding lines to the level file does
    // not break the test.
    const std::string warning = "content warning: content/levels/summer-07.toml:";
    EXPECT_EQ(sim("level summer 7\n"
                  "expect journal log \"" +
                      warning +
                      "\"\n"
                      "expect journal log \"the pick-up stand (9.0, 37.5) is off the road\"\n",
                  err),
              0)
        << err;
    // The same warning must reach both places: the script looked in the journal, and this looks at
    // standard error, where it carries the program's name in front.
    EXPECT_NE(err.find("haulroad: " + warning), std::string::npos) << err;
    EXPECT_NE(err.find("LevelsMode/Level7: the pick-up stand (9.0, 37.5) is off the road"), std::string::npos)
        << err;
    std::ostringstream out, checkErr;
    // The same fault is a warning to the simulator, which returned 0, and an error to the check,
    // which returns 2.
    EXPECT_EQ(runCheck(dir.path(), out, checkErr), 2) << "check still fails on it";
}

// The counterpart on an unchanged copy: both the journal and standard error are searched, so a
// warning in either one would be noticed.
TEST_F(GameOnCopy, SoundContentWarnsOfNothing) {
    std::string err;
    EXPECT_EQ(sim("level summer 7\nexpect no-journal log \"content warning\"\n", err), 0) << err;
    EXPECT_EQ(err.find("content warning"), std::string::npos) << err;
}

// A fault is told once, where it is, with what was meant: no follow-on problem from a file that
// does not parse or an asset that was refused, and the message names the first of a duplicate,
// the nearest file, the fields there are and the value as written.
struct MessageCase {
    // Like BrokenCase, but the expected texts cover every problem, so a follow-on message fails
    // the case too.
    const char* fault;
    const char* file;  // the file edited
    const char* from;
    const char* to;
    std::vector<std::string> says;  // every problem reported, in order: a part of each
};

void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.fault;
}

class OneMessagePerFault : public CheckCopy, public ::testing::WithParamInterface<MessageCase> {};

// Compares with text() and not with the bare message, so an expected part can also pin the file
// and line as printed.
TEST_P(OneMessagePerFault, NothingFollowsOn) {
    const MessageCase& c = GetParam();
    edit(c.file, c.from, c.to);
    const std::vector<ContentError> problems = checkContent(dir.path());
    std::string all;
    for (const ContentError& e : problems) all += e.text() + "\n";
    // Fatal, as the loop below indexes both lists with the same number.
    ASSERT_EQ(problems.size(), c.says.size()) << all;
    for (std::size_t i = 0; i < problems.size(); ++i)
        EXPECT_NE(problems[i].text().find(c.says[i]), std::string::npos) << c.says[i] << " in\n" << all;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, OneMessagePerFault,
    ::testing::Values(
        MessageCase{
            "a time limit out of range",
            "content/levels/winter-03.toml",
            "timeLimitMinutes = 4",
            "timeLimitMinutes = 3e7",
            {"content/levels/winter-03.toml:8: LevelLayout.timeLimitMinutes must be from 0 to 999, got 3e7"}},
        MessageCase{"a road line that is no line",
                    "content/levels/summer-01.toml",
                    "roadLine = [[0, -5], [0, 95]]",
                    "roadLine = [[0, -5], [0]]",
                    {"content/levels/summer-01.toml:5: LevelLayout.roadLine"}},
        MessageCase{"a road width refused",
                    "content/levels/summer-01.toml",
                    "roadWidth = 6",
                    "roadWidth = -6",
                    {"content/levels/summer-01.toml:6: LevelLayout.roadWidth must be positive"}},
        MessageCase{"a level file that does not parse",
                    "content/levels/summer-01.toml",
                    "size = [3, 1, 110]",
                    "size = [3, 1, 110",
                    {"content/levels/summer-01.toml:53: malformed TOML"}},
        MessageCase{
            "a key twice in the catalogue",
            "content/assets.toml",
            "truck-blue = ",
            "truck-red = \"assets/textures/truck-red.png\"\ntruck-blue = ",
            {"content/assets.toml:15: malformed TOML: Error while parsing key-value pair: cannot redefine "
             "existing string 'truck-red' (first at line 14)"}},
        MessageCase{"an asset name of two kinds",
                    "content/assets.toml",
                    "truck-blue = ",
                    "music-summer = \"assets/textures/truck-red.png\"\ntruck-blue = ",
                    {"content/assets.toml:15: the asset name 'music-summer' is used twice (first at "
                     "content/assets.toml:5)"}},
        MessageCase{
            "a misspelt texture file",
            "content/assets.toml",
            "truck-blue.png",
            "truck-bleu.png",
            {"content/assets.toml:15: texture 'truck-blue': no file assets/textures/truck-bleu.png (did you "
             "mean 'assets/textures/truck-blue.png'?)"}},
        MessageCase{"a misspelt include",
                    "content/scenes/gameplay.toml",
                    "include = \"levels/summer-02.toml\"",
                    "include = \"levels/sumer-02.toml\"",
                    {"content/levels/sumer-02.toml: cannot read the file",
                     "cannot include 'levels/sumer-02.toml' (did you mean 'levels/summer-02.toml'?)"}},
        MessageCase{"an unknown field",
                    "content/levels/summer-01.toml",
                    "EndPointData = { ref = \"EndPointData\" }",
                    "EndPointData = { ref = \"EndPointData\" }\ndelay = 4",
                    {"unknown field 'delay' of OnStandtrigger; its fields: PickupPointData, EndPointData, "
                     "pauseSeconds, playertruck, gamecontroller, flag"}},
        MessageCase{
            "a number as written",
            "content/levels/summer-01.toml",
            "size = [3, 1, 110]",
            "size = [3e7, 1, 110]",
            {"content/levels/summer-01.toml:51: Collider.size must be at most 1000000, got [3e7, 1, 110]"}}));

// The autopilot: a level it can win prints its time and length; one that cannot be won in the
// game (a stand that holds the truck past the countdown) is not won, says how it ended, and the
// run exits 1; content with problems is not driven at all.
TEST_F(CheckCopy, TheAutopilotWinsWhatCanBeWonAndSaysHowTheRestEnded) {
    struct Case {
        const char* level;
        bool won;
        const char* says;  // a part of its line
    };
    // The first stand now holds the truck for 590 s, far longer than the level's countdown of 180
    // s. The value is allowed by the check, so the level is driven and runs out of time.
    edit("content/levels/winter-02.toml", "type = \"OnStandtrigger\"",
         "type = \"OnStandtrigger\"\npauseSeconds = 590");
    // The four rows are two levels that can be won, the one that runs out of time, and a number
    // beyond the 15 levels of the mode, which is told without a drive.
    for (const Case& c :
         {Case{"summer:1", true, "summer 1: won in "}, Case{"winter:1", true, "winter 1: won in "},
          Case{"winter:2", false, "winter 2: not won after 180.0 s at (0.0, "},
          Case{"summer:16", false, "summer 16: not started: there is no such level (15 in LevelsMode)"}}) {
        SCOPED_TRACE(c.level);
        std::string why;
        const auto level = LevelChoice::parse(c.level, why);
        ASSERT_TRUE(level) << why;
        // The content is loaded from the copy again for each drive, so the edit above is taken in
        // and no drive starts from what another one left.
        const LevelDrive d = driveLevel(checkedContent(dir.path()).content, *level);
        const std::string line = driveLine(d);
        EXPECT_EQ(d.result.won, c.won) << line;
        EXPECT_EQ(line.rfind(c.says, 0), 0u) << line;
        if (c.won) {
            // More than 50 metres with a point every half metre gives over 100 points, so the two
            // limits belong together.
            EXPECT_GT(d.result.metres, 50.0f) << line;
            EXPECT_GT(d.result.path.size(), 100u) << "a point every half metre";
        }
    }
    // Drives the same level again for the reason itself, which the loop did not look at.
    const LevelDrive timedOut =
        driveLevel(checkedContent(dir.path()).content, {LevelChoice::Mode::Winter, 2});
    EXPECT_EQ(timedOut.result.why, "time up");

    std::ostringstream out, err;
    // One level that is not won makes the whole run return 1, yet the levels after it are still
    // driven, as the line for winter 15 shows.
    EXPECT_EQ(runDrive(dir.path(), out, err), 1);
    EXPECT_NE(out.str().find("winter 2: not won after"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("winter 15: won in"), std::string::npos) << "the others are driven still";

    // Builds on the first edit, whose text must still be in the file. A negative pause is a
    // content problem, so the result is 2 and not 1, and nothing is printed on standard output.
    edit("content/levels/winter-02.toml", "pauseSeconds = 590", "pauseSeconds = -1");
    std::ostringstream out2, err2;
    EXPECT_EQ(runDrive(dir.path(), out2, err2), 2);
    EXPECT_EQ(out2.str(), "") << "nothing is driven";
    EXPECT_NE(err2.str().find("pauseSeconds must be"), std::string::npos) << err2.str();
}

// The template level is a level as it stands: put in place of the last summer level it passes
// every rule and the autopilot wins it.
TEST_F(CheckCopy, TheTemplateLevelPassesAndIsWon) {
    // The template takes over the path of level 15, the last of its mode, where the rules ask for
    // a finish and a menu button; the button of level 15 serves it unchanged.
    edit("content/scenes/gameplay.toml", "include = \"levels/summer-15.toml\"",
         "include = \"levels/template.toml\"");
    std::ostringstream out, err;
    // Fatal, because a drive on content with problems would say nothing about the template.
    ASSERT_EQ(runCheck(dir.path(), out, err), 0) << err.str();
    const LevelDrive d = driveLevel(checkedContent(dir.path()).content, {LevelChoice::Mode::Summer, 15});
    EXPECT_TRUE(d.result.won) << driveLine(d);
}

TEST(LevelChoice, ReadsAModeAndANumber) {
    struct Case {
        const char* text;
        std::optional<LevelChoice> level;
    };
    using M = LevelChoice::Mode;
    // Numbers start at 1, so 0 is refused, and free mode, which has no number in its text, is
    // given 0. Characters after the digits, an unknown mode, a missing colon or number, and a
    // value too large for a 32-bit int are refused as well.
    for (const Case& c :
         {Case{"summer:3", LevelChoice{M::Summer, 3}}, Case{"winter:15", LevelChoice{M::Winter, 15}},
          Case{"free", LevelChoice{M::Free, 0}}, Case{"summer:0", std::nullopt},
          Case{"summer:", std::nullopt}, Case{"winter:2x", std::nullopt}, Case{"autumn:1", std::nullopt},
          Case{"summer 3", std::nullopt}, Case{"winter:99999999999", std::nullopt}}) {
        std::string why;
        EXPECT_EQ(LevelChoice::parse(c.text, why), c.level) << c.text;
        // The reason must be filled in exactly when there is no result, so a caller can print it
        // without a test of its own.
        EXPECT_EQ(why.empty(), c.level.has_value()) << c.text << ": " << why;
    }
}

TEST(CheckCommand, AMissingRootIsAProblemNotACrash) {
    std::ostringstream out, err;
    // A root that does not exist ends as an ordinary problem with code 2, and the message names
    // the first file that was looked for under it.
    EXPECT_EQ(runCheck("/nonexistent/haulroad-root", out, err), 2);
    EXPECT_NE(err.str().find("content/content.toml"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace haulroad::app
