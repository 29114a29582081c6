// `haulroad sim` end to end on the test scenes: exit codes, the messages of failing and malformed
// scripts, and a script that uses every kind of step.
#include <algorithm>

#include "app/SimCommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fstream>

#include <nlohmann/json.hpp>
#include "app/RunSummary.h"

#include "SimRun.h"
#include "app/RunSummary.h"
#include "app/ScenarioRunner.h"
#include "app/TempDir.h"
#include "platform/services/PrefsStore.h"

namespace haulroad::apptest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Base options for runs where only the exit code and standard error matter. `quiet` keeps the
// closing summary off standard output, which lets a test demand that `out` is empty or parse it
// whole. Tests that read the summary start from plain Options instead.
app::SimCommand::Options quietly() {
    app::SimCommand::Options o;
    o.quiet = true;
    return o;
}

// The reader goes on after a bad line, so one pass over the script tells of both faults, and a
// single fault anywhere stops the good lines before it from running as well.
TEST(SimCommand, MalformedScriptRunsNothing) {
    app::TempDir dir("haulroad-test-");
    app::SimCommand::Options o = quietly();
    o.prefs = dir.path() / "prefs.db";
    // Line 1 would write the store if anything ran; lines 3 and 4 are both reported.
    const SimOutcome r = runSim("pref Coins int 5\nboot\nfly away\nload \"Main Menu\n", o);
    // Exit codes keep to one scheme throughout these tests: 2 when the script, settings or scenes
    // are refused before any step runs, 1 when a step fails during the run, 0 when every step
    // passed.
    EXPECT_EQ(r.code, 2);
    EXPECT_THAT(r.err, HasSubstr("<stdin>:3: unknown step 'fly'\n"));
    EXPECT_THAT(r.err, HasSubstr("<stdin>:4: unterminated quoted string\n"));
    EXPECT_EQ(r.out, "");
    if (std::filesystem::exists(*o.prefs)) {
        EXPECT_FALSE(PrefsStore(*o.prefs).hasKey("Coins"));
    }
}

// A runaway script is told in a bounded list, and what it holds reaches the terminal as text, never
// as control codes (an ESC that would clear the screen, a newline that would fake a line).
TEST(SimCommand, ProblemsAreBoundedAndControlCharactersShownNotObeyed) {
    std::string many;
    for (int i = 0; i < 1000; ++i) many += "fly" + std::to_string(i) + "\n";
    const SimOutcome flood = runSim(many, quietly());
    EXPECT_EQ(flood.code, 2);
    EXPECT_EQ(std::count(flood.err.begin(), flood.err.end(), '\n'), 51) << "50 problems and the count";
    EXPECT_THAT(flood.err, HasSubstr("<stdin>:50: unknown step 'fly49'\n... and 950 more\n"));

    // A hex escape in C++ takes in as many hex digits as follow it. Here '[' and a backslash end
    // the two escapes; a letter from a to f in their place would become part of the character.
    const SimOutcome parse = runSim("boot\nfly \x1b[2J\x07\n", quietly());
    EXPECT_EQ(parse.code, 2);
    EXPECT_EQ(parse.err.find('\x1b'), std::string::npos) << parse.err;
    EXPECT_EQ(parse.err.find('\x07'), std::string::npos) << parse.err;

    // Not quietly() here: the verbose echo goes to standard output and is part of what is checked.
    app::SimCommand::Options verbose;
    verbose.verbose = true;
    // This line reads as a well-formed `load`, since a scene name is only looked up when the step
    // runs. So the run fails with 1 rather than 2, and the raw name passes through the run-time
    // message and the echo, not only through the reader's message.
    const SimOutcome run = runSim("boot\nload \x1b[2Jnowhere\n", verbose);
    EXPECT_EQ(run.code, 1);
    // The doubled backslash makes this the visible text \x1b, four ordinary characters, and not
    // the ESC byte that is ruled out for both streams below.
    EXPECT_THAT(run.err, HasSubstr("\\x1b[2Jnowhere"));
    EXPECT_THAT(run.out, HasSubstr("\\x1b[2Jnowhere")) << "the verbose echo of the step";
    for (const std::string* text : {&run.out, &run.err})
        EXPECT_EQ(text->find('\x1b'), std::string::npos) << *text;
}

// Files that exist but cannot serve as input are refused with exit code 2 and one message naming
// the path, worded differently for a folder and for a device.
TEST(SimCommand, ScriptsAndSettingsMustBeRegularFiles) {
    app::TempDir dir("haulroad-test-");
    struct Case {
        std::string script, settings, message;
    };
    const std::string settings = std::string(HAULROAD_SOURCE_DIR) + "/config/settings.toml";
    // Each case spoils one input and leaves the other usable, so the message can only come from
    // the spoilt one. /dev/zero opens and reads without error but never ends: a reader that tried
    // to take it in whole would not come back, so the kind of file has to be checked first. "-"
    // stands for standard input.
    const Case cases[] = {
        {dir.path().string(), settings,
         dir.path().string() + ": cannot read the script: it is a folder, not a file\n"},
        {"/dev/zero", settings, "/dev/zero: cannot read the script: it is not a regular file\n"},
        {"-", dir.path().string(), dir.path().string() + ": the settings file is a folder, not a file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script + " " + c.settings);
        app::SimCommand::Options o = quietly();
        o.script = c.script;
        o.settings = c.settings;
        // Holds a good script even where the case names another source, so that nothing but the
        // bad path can cause the refusal. It is built anew for each case because reading uses a
        // stream up.
        std::istringstream in("boot\n");
        std::ostringstream out, err;
        EXPECT_EQ(app::SimCommand(o, registerTestScenes).run(in, out, err), 2);
        EXPECT_EQ(err.str(), c.message);
    }
}

// Two later hurdles behind a good script: settings that cannot be found, and scenes that report
// problems while they are registered. Either gives exit code 2.
TEST(SimCommand, BrokenSettingsOrScenesRunNothing) {
    app::TempDir dir("haulroad-test-");
    app::SimCommand::Options o = quietly();
    o.settings = dir.path() / "missing.toml";
    SimOutcome r = runSim("boot\n", o);
    EXPECT_EQ(r.code, 2);
    EXPECT_THAT(r.err, HasSubstr("missing.toml"));

    std::istringstream in("boot\n");
    std::ostringstream out, err;
    o = quietly();
    o.script = "-";
    // The real settings file, so that the run gets past the settings and the refusal can only come
    // from the scene callback.
    o.settings = std::filesystem::path(HAULROAD_SOURCE_DIR) / "config/settings.toml";
    // The callback that registers scenes answers with a list of problems, and an empty list means
    // success. This one registers nothing and returns one problem, which must reach standard error
    // as it is, one line with no prefix added.
    app::SimCommand broken(
        o, [](Engine&) { return std::vector<std::string>{"scenes/boot.toml:3: no such type"}; });
    EXPECT_EQ(broken.run(in, out, err), 2);
    EXPECT_EQ(err.str(), "scenes/boot.toml:3: no such type\n");
}

// One script that fails at run time, with the exact text it must leave on standard error.
struct FailCase {
    const char* name;
    // Must end in a newline: the test appends one more step directly behind it, which would
    // otherwise run into the last line.
    std::string script;
    std::string message;  // the whole of stderr
};

TEST(SimCommand, FailingStepsNameTheLineAndStop) {
    // Distances are straight lines between positions: Car at x -20 and Zone at x 10 are 30.0
    // apart, so `near` with 29.9 fails. A position without a tolerance gets 0.01, which the
    // message prints although the script left it out. The until-journal and until-load steps count
    // only what comes after they begin: boot has already logged "counter started" at frame 1, so
    // waiting for "counter" times out and the message points to that older entry.
    const FailCase cases[] = {
        {"expectation", "boot\nexpect scene Next\n", "<stdin>:2: expected scene Next, got Boot\n"},
        {"unresolved child", "boot\nclick Canvas/Panel/Nope\n",
         "<stdin>:2: click: path Canvas/Panel/Nope does not resolve: no child Nope under Canvas/Panel; its "
         "children: Play, Label, Locked, "
         "Hidden, Twin, Twin\n"},
        {"unresolved index", "boot\nexpect active Canvas/#5 yes\n",
         "<stdin>:2: path Canvas/#5 does not resolve: no child #5 under Canvas (it has 1)\n"},
        {"unresolved root", "boot\nexpect self Nothing yes\n",
         "<stdin>:2: path Nothing does not resolve: no root object named Nothing; the roots: Canvas, Logic, "
         "Car, "
         "Zone, Closed, Pad, Ground, Pond, Strip, Wall\n"},
        {"unresolved type", "boot\ncall @Truck Truck.Go\n",
         "<stdin>:2: call: path @Truck does not resolve: no object carries a Truck (@Truck)\n"},
        {"field", "boot\nexpect field Logic TestCounter.speed 2\n",
         "<stdin>:2: expected field Logic TestCounter.speed 2, got 1.5\n"},
        {"text", "boot\nexpect text Canvas/Panel/Label \"count 1\"\n",
         "<stdin>:2: expected text Canvas/Panel/Label \"count 1\", got \"count 0\"\n"},
        {"not interactable", "boot\nclick Canvas/Panel/Locked\n",
         "<stdin>:2: click: button 'Locked' is not interactable\n"},
        {"missing component", "boot\nexpect kinematic Logic yes\n",
         "<stdin>:2: Logic has no RigidBody; it carries TestCounter\n"},
        {"wrong argument", "boot\ncall Logic TestCounter.Add \"x\"\n",
         "<stdin>:2: call: TestCounter.Add takes an int, got string (\"x\")\n"},
        {"wrong field type", "boot\nset Logic TestCounter.count yes\n",
         "<stdin>:2: set: TestCounter.count expects int, got bool (yes)\n"},
        {"field out of its range", "boot\nset Logic TestCounter.speed 2e7\n",
         "<stdin>:2: set: TestCounter.speed must be at most 1000000 in size, got 2e7\n"},
        {"pref absent", "expect pref Coins 3\n", "<stdin>:1: expected pref Coins 3, got absent\n"},
        {"pref misspelt", "expect pref Game_Coin 3\n",
         "<stdin>:1: expected pref Game_Coin 3, got absent (did you mean 'Game_Coins'?)\n"},
        {"a key the game knows is only absent", "expect pref Game_Coins 3\n",
         "<stdin>:1: expected pref Game_Coins 3, got absent\n"},
        {"journal", "boot\nexpect journal log \"missing\"\n",
         "<stdin>:2: expected journal log \"missing\", got no such entry (log entries: \"counter started\", "
         "\"counter started\")\n"},
        {"no-journal", "boot\nexpect no-journal scene Boot\n",
         "<stdin>:2: expected no-journal scene \"Boot\", got \"load Boot\" at frame 0\n"},
        {"timeout", "boot\nuntil-scene Next 0.1\n",
         "<stdin>:2: expected scene Next within 0.1 s, got Boot\n"},
        {"not a trigger", "boot\nenter Zone Car\n", "<stdin>:2: enter: Car has no trigger Collider\n"},
        {"no hook", "boot\nenter Car Closed\n",
         "<stdin>:2: expected a trigger entered hook between Car and Closed within 3 frames, got none\n"},
        {"no boot scene", "load Nowhere\n", "<stdin>:1: load: there is no scene named Nowhere\n"},
        {"press of nothing drawn", "boot\npress Go\n",
         "<stdin>:2: press: the last immediate-mode pass drew no button \"Go\" (drawn: none)\n"},
        {"button", "boot\nexpect button Go\n",
         "<stdin>:2: expected button \"Go\", got no such button (drawn: none)\n"},
        {"order", "boot\nexpect order scene \"active Boot\" \"load Boot\"\n",
         "<stdin>:2: expected order scene \"active Boot\" \"load Boot\", got no scene entry with \"load "
         "Boot\" "
         "after \"active Boot\"\n"},
        {"order, first text", "boot\nexpect order log nothing\n",
         "<stdin>:2: expected order log \"nothing\", got no log entry with \"nothing\"\n"},
        {"position", "boot\nexpect position Car -20 0 0.5\n",
         "<stdin>:2: expected position Car -20.0 0.0 0.5 0.01, got (-20.0, 0.0, 0.0), 0.5 away\n"},
        {"position beyond its tolerance", "boot\nexpect position Car -20 0 0.5 0.4\n",
         "<stdin>:2: expected position Car -20.0 0.0 0.5 0.4, got (-20.0, 0.0, 0.0), 0.5 away\n"},
        {"near", "boot\nexpect near Car Zone 29.9\n",
         "<stdin>:2: expected near Car Zone 29.9, got 30.0 apart, at (-20.0, 0.0, 0.0) and (10.0, 0.0, "
         "0.0)\n"},
        {"until-journal waits for a new entry", "boot\nuntil-journal log counter 0.1\n",
         "<stdin>:2: until-journal: expected a log entry containing \"counter\" within 0.1 s, got none (the "
         "latest came before this step, at frame 1)\n"},
        {"until-journal of nothing", "boot\nuntil-journal game \"won\" 0.1\n",
         "<stdin>:2: until-journal: expected a game entry containing \"won\" within 0.1 s, got none\n"},
        {"until-load waits for the next load of the current scene", "boot\nuntil-load Boot 0.1\n",
         "<stdin>:2: until-load: expected the next load of Boot within 0.1 s, got none (the latest came "
         "before this step, at frame 1)\n"},
        {"until-load of another scene", "boot\ncall Logic TestCounter.ReloadLater\nuntil-load Next 1\n",
         "<stdin>:3: until-load: expected the next load of Next within 1.0 s, got none\n"},
        {"until-load of no scene", "boot\nuntil-load Nxt\n",
         "<stdin>:2: until-load: there is no scene named Nxt (did you mean 'Next'?)\n"},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A step after the failing one would pass; the run must stop before it.
        const SimOutcome r = runSim(c.script + "expect timescale 0\n", quietly());
        EXPECT_EQ(r.code, 1);
        // The whole of standard error is compared, so a message from the appended step would show
        // up here as a difference.
        EXPECT_EQ(r.err, c.message);
    }
}

// An axis the game does not read is refused when the script is read, with the nearest one; the
// pointer's axes are always there.
TEST(SimCommand, AnAxisNotDeclaredIsRefusedBeforeAnythingRuns) {
    // With `axes` set, the names are a closed list checked while the script is read; left unset,
    // no name is refused, as the last check of this test shows.
    app::SimCommand::Options o = quietly();
    // The message lists the names in the order given here, so reordering them changes the expected
    // texts below.
    o.axes = std::vector<std::string>{"Vertical", "Horizontal", "Mouse X", "Mouse Y", "Mouse ScrollWheel"};
    struct Case {
        const char* script;
        int code;
        const char* err;
    };
    const Case cases[] = {
        {"boot\nhold 1 Vertical 1 Horizontal -1\naxis \"Mouse X\" 0.5\n", 0, ""},
        {"boot\nhold 2 Vertcal 1\n", 2,
         "<stdin>:2: hold: unknown axis 'Vertcal' (the game reads Vertical, Horizontal, Mouse X, Mouse Y, "
         "Mouse "
         "ScrollWheel) (did you mean 'Vertical'?)\n"},
        {"hold 1 vertical 1\n", 2,
         "<stdin>:1: hold: unknown axis 'vertical' (the game reads Vertical, Horizontal, Mouse X, Mouse Y, "
         "Mouse "
         "ScrollWheel) (did you mean 'Vertical'?)\n"},
        {"hold 1 Vertical 1 Throttle 1\naxis Steer 1\n", 2,
         "<stdin>:1: hold: unknown axis 'Throttle' (the game reads Vertical, Horizontal, Mouse X, Mouse Y, "
         "Mouse "
         "ScrollWheel)\n<stdin>:2: axis: unknown axis 'Steer' (the game reads Vertical, Horizontal, Mouse X, "
         "Mouse Y, Mouse ScrollWheel)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const SimOutcome r = runSim(c.script, o);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.err, c.err);
    }
    // Without a declaration (a test's own scenes) any axis is taken.
    EXPECT_EQ(runSim("boot\nhold 0.1 Vertcal 1\n", quietly()).code, 0);
}

// Asks the shipped game for its axes instead of stating them, so a change in the game that drops
// one of these four is noticed. Further axes and a different order are accepted.
TEST(SimCommand, TheGameDeclaresTheAxesItsTruckReads) {
    std::vector<std::string> problems;
    const auto axes = app::SimCommand::gameAxes(problems);
    // Has to be an ASSERT, since the loop below dereferences `axes`. The message shows the first
    // problem, after making sure there is one.
    ASSERT_TRUE(axes) << (problems.empty() ? "" : problems[0]);
    for (const char* axis : {"Vertical", "Horizontal", "Mouse X", "Mouse ScrollWheel"})
        EXPECT_NE(std::find(axes->begin(), axes->end(), axis), axes->end()) << axis;
}

// A mistyped name is answered with the nearest one that exists, an unresolved path with what is
// there, and a check that cannot hold because the kinds differ says both kinds.
TEST(SimCommand, MessagesSayWhatWasMeant) {
    // One script, its exit code, and the piece of the message that carries the help.
    struct Case {
        const char* script;
        int code;
        const char* message;  // part of standard error
    };
    // Exit code 2 marks names the reader itself knows, such as steps, kinds of check and networks.
    // Scenes, objects, classes and fields are known only once the run looks them up, so those end
    // with 1. The kinds are added where the values could not agree: `count` is an int and can
    // never be 0.5, and a pref stored as the string "500" is not converted to match the int 500.
    const Case cases[] = {
        {"until-scen Next\n", 2, "<stdin>:1: unknown step 'until-scen' (did you mean 'until-scene'?)"},
        {"active Canvas yes\n", 2, "unknown step 'active' (did you mean 'expect active'?)"},
        {"expect actve Canvas yes\n", 2, "no-button, order, position, near) (did you mean 'active'?)"},
        {"network lna\n", 2, "(expected none, carrier or lan) (did you mean 'lan'?)"},
        {"expect journal scen \"x\"\n", 2, "quit or game) (did you mean 'scene'?)"},
        {"boot\nclick Canvas/Panel/Paly\n", 1,
         "no child Paly under Canvas/Panel; its children: Play, Label, Locked, Hidden, Twin, Twin (did you "
         "mean 'Play'?)"},
        {"boot\nexpect self Canvs yes\n", 1,
         "no root object named Canvs; the roots: Canvas, Logic, Car, Zone, Closed, Pad, Ground, Pond, Strip, "
         "Wall (did you mean 'Canvas'?)"},
        {"boot\nexpect exists ~Lable yes\n", 1,
         "no object named Lable anywhere (~Lable) (did you mean 'Label'?)"},
        {"boot\ncall @TestCountr TestCounter.Bump\n", 1,
         "no object carries a TestCountr (@TestCountr) (did you mean 'TestCounter'?)"},
        {"boot\ncall Logic TestCountr.Bump\n", 1,
         "call: Logic has no TestCountr (no class of that name is registered) (did you mean 'TestCounter'?)"},
        {"boot\ncall Logic TestCounter.Bmup\n", 1,
         "call: TestCounter has no operation 'Bmup' (did you mean 'Bump'?)"},
        {"boot\ncall Logic TestCounter.Bump 3\n", 1, "call: TestCounter.Bump takes no argument, got int (3)"},
        {"boot\nset Logic TestCounter.cont 1\n", 1,
         "set: TestCounter has no field cont (did you mean 'count'?)"},
        {"boot\nset Logic TestCounter.label 5\n", 1, "set: TestCounter.label expects string, got int (5)"},
        {"boot\nset static TestCounter.Total 1.5\n", 1,
         "set: TestCounter.Total expects int, got float (1.5)"},
        {"boot\nexpect field Logic TestCounter.conut 0\n", 1,
         "TestCounter has no field conut (did you mean 'count'?)"},
        {"boot\nexpect static TestCounter.Totl 0\n", 1,
         "TestCounter has no static field Totl (did you mean 'Total'?)"},
        {"boot\nexpect static TestCountr.Total 0\n", 1,
         "there is no class named TestCountr (did you mean 'TestCounter'?)"},
        {"boot\nexpect enabled Logic TestCountr yes\n", 1, "(did you mean 'TestCounter'?)"},
        {"boot\nexpect static TestCounter.Total \"0\"\n", 1,
         "expected static TestCounter.Total \"0\" (a string), got 0 (an int)"},
        {"boot\nexpect field Logic TestCounter.speed yes\n", 1,
         "expected field Logic TestCounter.speed yes (a yes/no), got 1.5 (a float)"},
        {"boot\nexpect field Logic TestCounter.label 3\n", 1,
         "expected field Logic TestCounter.label 3 (an int), got \"start\" (a string)"},
        {"boot\nexpect field Logic TestCounter.count 0.5\n", 1,
         "expected field Logic TestCounter.count 0.5 (a float), got 0 (an int)"},
        {"pref Coins string 500\nexpect pref Coins 500\n", 1,
         "expected pref Coins 500 (an int), got \"500\" (string)"},
        {"load Nxt\n", 1, "load: there is no scene named Nxt (did you mean 'Next'?)"},
        {"boot\nuntil-scene Nxt 0.1\n", 1,
         "expected scene Nxt within 0.1 s, got Boot; there is no scene named Nxt (did you mean 'Next'?)"},
        {"boot\nexpect scene Nxt\n", 1,
         "expected scene Nxt, got Boot; there is no scene named Nxt (did you mean 'Next'?)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const SimOutcome r = runSim(c.script, quietly());
        EXPECT_EQ(r.code, c.code);
        // Only a part is looked for, so that the long lists of known words may grow without
        // touching these cases.
        EXPECT_THAT(r.err, HasSubstr(c.message));
    }
    // Kinds that agree add nothing to the message: a float field against a whole number, text
    // against a vector.
    EXPECT_EQ(runSim("boot\nexpect field Logic TestCounter.speed 2\n", quietly()).err,
              "<stdin>:2: expected field Logic TestCounter.speed 2, got 1.5\n");
    // The expected value is repeated as the script wrote it, while the actual one is printed with
    // a decimal: 1,2,4 against 1.0,2.0,3.0. The third component differs, 4 against 3, which is
    // what makes the step fail.
    EXPECT_EQ(runSim("boot\nexpect field Logic TestCounter.offset 1,2,4\n", quietly()).err,
              "<stdin>:2: expected field Logic TestCounter.offset 1,2,4, got 1.0,2.0,3.0\n");
}

// A store that cannot be read does not stop the run: it goes on with an empty one and keeps the
// damaged file under another name beside it.
TEST(SimCommand, DamagedStoreIsMovedAsideAndSaidOnStderr) {
    app::TempDir dir("haulroad-test-");
    app::SimCommand::Options o = quietly();
    o.prefs = dir.path() / "prefs.db";
    {
        // The inner block ends the stream's life, which flushes and closes the file before the run
        // opens it. Without it some of the bytes could still sit in the buffer.
        std::ofstream junk(*o.prefs, std::ios::binary);
        junk << std::string(4096, 'x');
    }
    // `absent` can only hold if a fresh store took the place of the damaged one. The exit code
    // stays 0, because the damage is reported but fails no step.
    const SimOutcome r = runSim("boot\nexpect pref Coins absent\n", o);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("is damaged"));
    EXPECT_THAT(r.err, HasSubstr("moved it aside to"));
    int asides = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir.path())) {
        // rfind with position 0 can only match at the very start, so this tests for a prefix. The
        // rest of the name is left open.
        if (f.path().filename().string().rfind("prefs.db.damaged-", 0) == 0) {
            ++asides;
            EXPECT_EQ(std::filesystem::file_size(f.path()), 4096u) << "the old bytes are kept";
        }
    }
    // Exactly one: none would mean the old bytes were lost, two that the store was moved aside
    // more than once in a single run.
    EXPECT_EQ(asides, 1);
}

// The steps build on one another, so their order matters. The click brings the counter to 1 and
// Add 4 makes it 5. `journal clear` must come before the no-journal check, since "counter started"
// was logged at boot. The static Total, set to 9, outlives the scene loads and goes back to 0 only
// with the second `boot`.
TEST(SimCommand, PassingScriptUsesEveryKindOfStep) {
    app::TempDir dir("haulroad-test-");
    app::SimCommand::Options o = quietly();
    o.prefs = dir.path() / "kept.db";
    // Several lines sit on the edge of a tolerance. Car is at (-20, 0, 0), so (-20.005, 0, 0.005)
    // is about 0.007 away and inside the default 0.01. Being exactly 0.5 away with a tolerance of
    // 0.5 passes, and so does `near` with 30 for a distance of 30: both limits are inclusive.
    // 2.25001 is accepted for a speed of 2.25, as floats are not compared bit for bit.
    const SimOutcome r = runSim(R"(pref Coins int 3
pref Gone string x
pref Gone delete
network carrier
clock 2024-02-29T23:59:30
ads second nofill
boot
expect scene Boot
expect pref Coins 3
expect pref Gone absent
expect journal log "counter started"
click Canvas/Panel/Play
expect field @TestCounter TestCounter.count 1
expect text Canvas/Panel/Label "count 1"
expect static TestCounter.Total 1
call ~Logic TestCounter.Add 4
expect field Logic TestCounter.count 5
set Logic TestCounter.speed 2.25
expect field Logic TestCounter.speed 2.25001
set Logic TestCounter.offset 4,5,6
expect field Logic TestCounter.offset 4,5,6.00001
expect field Logic TestCounter.target Canvas/Panel/Play
set Logic TestCounter.target Canvas/Panel/#1
expect field Logic TestCounter.target ~Label
expect exists @TestCounter.target yes
set static TestCounter.Total 9
expect static TestCounter.Total 9
expect active Canvas/Panel/Hidden no
expect self Canvas/Panel/Hidden no
expect exists Canvas/Panel/Gone no
expect interactable Canvas/Panel/Locked no
expect enabled Logic TestCounter yes
expect kinematic Car yes
expect position Car -20 0 0
expect position Car -20.005 0 0.005
expect position Car -20 0.5 0 0.5
expect near Car Zone 30
expect near Car ~Car 0
enter Car Zone
expect journal log "entered zone"
leave Car Zone
expect journal log "left zone"
set Car RigidBody.isKinematic no
collide Car Wall
expect journal log "hit wall"
journal clear
expect no-journal log "counter"
call Logic TestCounter.LoadLater
until-scene Next 2
expect text Sign "next"
load Boot
call Logic TestCounter.ReloadLater
until-load Boot 1
call Logic TestCounter.ReloadLater
until-journal log "counter started" 1
expect scene Boot
expect static TestCounter.Total 9
boot
expect static TestCounter.Total 0
frames 3
seconds 0.5
expect timescale 1
)",
                                o);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Opened again after the run is over, so the value comes from the file and not from the run's
    // memory. Coins was written before the first `boot`, which shows that a second `boot` resets
    // statics but leaves the prefs alone.
    PrefsStore kept(*o.prefs);  // --prefs keeps the store
    EXPECT_EQ(kept.getInt("Coins"), 3);
}

// Touches and axes are queued for one frame: several lines before one `frames` make several
// touches, and the frame after sees none.
TEST(SimCommand, TouchAndAxisStepsFeedTheNextFrameOnly) {
    // The scene logs the input it sees at ten times the script's values: 10 20 becomes 100,200, a
    // move of 2 -1 becomes 20,-10, and 0.5 on an axis becomes 5. A touch without a move counts as
    // moved by 0,0. Later, a touch alone shows both axes back at 0, so an axis lasts one frame
    // just as a touch does. The script ends by giving finger 2 two touches with no frame between
    // them.
    const SimOutcome r = runSim(R"(boot
touch 0 began 10 20
touch 1 moved 30 40.5 2 -1
axis "Mouse X" 0.5
axis Vertical -1
frames 1
expect journal log "input | finger 0 phase 0 at 100,200 moved 0,0 | finger 1 phase 1 at 300,405 moved 20,-10 | Mouse X 5 | Vertical -10"
journal clear
frames 1
expect no-journal log "input"
touch 0 stationary 1 1
frames 3
expect journal log "input | finger 0 phase 2 at 10,10 moved 0,0 | Mouse X 0 | Vertical 0"
touch 2 ended 5 5
touch 2 moved 5 5
)",
                                quietly());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err,
              "<stdin>:15: touch: finger 2 already has a touch for the next frame (one line per finger)\n");
}

TEST(SimCommand, ExpectSplatReadsOneWeightOfATerrain) {
    // The numbers are the cell's two coordinates, the layer and the expected weight. Ground has 4
    // x 4 cells and 2 layers, so coordinates run from 0 to 3 and layers from 0 to 1: (3, 3) is the
    // last cell, while a 4, or layer 2, is one too far and is answered with the map's size. At
    // cell (1, 2) the layers hold 0.3 and 0.7. An empty second string marks a script that must
    // pass.
    const std::pair<std::string, std::string> cases[] = {
        {"expect splat Ground 1 2 0 0.3\nexpect splat Ground 1 2 1 0.7\nexpect splat Ground 3 3 1 0", ""},
        {"expect splat Ground 1 2 1 0.3", "<stdin>:2: expected splat Ground 1 2 1 0.3, got 0.7\n"},
        {"expect splat Ground 4 0 0 0",
         "<stdin>:2: cell (4, 0) layer 0 is outside the splat map of Ground (4 x 4, 2 layers)\n"},
        {"expect splat Ground 0 0 2 0",
         "<stdin>:2: cell (0, 0) layer 2 is outside the splat map of Ground (4 x 4, 2 layers)\n"},
        {"expect splat Car 0 0 0 0",
         "<stdin>:2: Car has no Terrain; it carries RigidBody, Collider, TestCounter\n"},
    };
    for (const auto& [steps, err] : cases) {
        const SimOutcome r = runSim("boot\n" + steps + "\n", quietly());
        EXPECT_EQ(r.code, err.empty() ? 0 : 1) << steps;
        EXPECT_EQ(r.err, err) << steps;
    }
}

// The storage folder has to be there beforehand; it is not created on demand. The test relies on
// the machine having no /nonexistent folder.
TEST(SimCommand, AStorageFolderThatIsNotThereRunsNothing) {
    app::SimCommand::Options o = quietly();
    o.storage = "/nonexistent/haulroad-storage";
    const SimOutcome r = runSim("boot\n", o);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err,
              "/nonexistent/haulroad-storage: the storage folder does not exist (or is not a folder)\n");
}

TEST(SimCommand, SecondsAndFramesCountUnscaledTime) {
    app::SimCommand::Options o = quietly();
    // The dump is JSON on standard output. Together with `quiet` it is the only text there, which
    // the parse below needs, as it takes the whole of `out`.
    o.dump = true;
    const SimOutcome r = runSim("boot\nframes 2\nseconds 0.5\n", o);
    // An ASSERT, because after a failed run `out` need not hold JSON and the parse would throw
    // instead of showing the run's own message.
    ASSERT_EQ(r.code, 0) << r.err;
    const auto state = nlohmann::json::parse(r.out);
    // Half a second is 30 frames, so the simulation steps at 60 frames a second, and the total
    // comes to 33.
    EXPECT_EQ(state["frame"], 1 + 2 + 30);  // the boot frame, then 2, then half a second
}

TEST(SimCommand, SummaryTellsWhatHappened) {
    // Runs without quietly(), as the summary is what is checked. Of the three steps, `boot` and
    // `frames 1` account for one frame each and the call for none, hence 2 frames. At 60 frames a
    // second that is about 0.03 s at most, which prints as 0.0.
    const SimOutcome ok = runSim("boot\ncall Logic TestCounter.GoNext\nframes 1\n");
    EXPECT_EQ(ok.code, 0);
    EXPECT_THAT(ok.out, HasSubstr("<stdin>: all 3 steps passed (2 frames, 0.0 s of play).\n"));
    EXPECT_THAT(ok.out, HasSubstr("Scenes: Boot -> Next\n"));
    EXPECT_THAT(ok.out, HasSubstr("scene Next is showing"));

    // The line number is that of the failing step, while the count takes in only those that
    // passed: `boot` alone, 1 of 3.
    const SimOutcome failed = runSim("boot\nexpect scene Next\nframes 1\n");
    EXPECT_THAT(failed.out, HasSubstr("<stdin>: stopped at line 2 after 1 of 3 steps"));
}

TEST(RunSummary, ProgressChangesListNewChangedAndDeletedKeysOnly) {
    using E = PrefsEntry;
    // `sound` is the same in both lists and must not be told. `PP` is missing from the second list
    // and so counts as deleted.
    const std::vector<E> before = {{"Game_Coins", PrefsType::Int, std::int32_t{0}},
                                   {"sound", PrefsType::Int, std::int32_t{1}},
                                   {"PP", PrefsType::Int, std::int32_t{1}},
                                   {"SoundVolume", PrefsType::Float, 1.0f}};
    const std::vector<E> after = {{"Game_Coins", PrefsType::Int, std::int32_t{300}},
                                  {"sound", PrefsType::Int, std::int32_t{1}},
                                  {"DailyReward", PrefsType::String, std::string("false")},
                                  {"SoundVolume", PrefsType::Float, 0.5f}};
    // ElementsAre fixes the order as well. New and changed keys come sorted by name, whatever
    // their order in the store: DailyReward is third in `after` but first here. Deleted keys
    // follow at the end. Strings are shown in quotes, numbers without.
    EXPECT_THAT(app::RunSummary::progressChanges(before, after),
                ElementsAre("DailyReward: \"false\" (new)", "Game_Coins: 0 -> 300", "SoundVolume: 1 -> 0.5",
                            "PP: 1 (deleted)"));
}

// A long run's sounds and ads are cut after the first kMaxEvents, what happened in play is not:
// the level lost at the end of a noisy run is still told, after everything before it.
TEST(RunSummary, WhatHappenedInPlayOutlivesTheCapOnOtherEvents) {
    std::vector<JournalEntry> history;
    history.push_back({1, 0.5, "game", "level started: summer 1"});
    // The times lie 0.01 s apart because equal events at one instant would fold into a single line
    // and never reach the cap. Exactly five more sounds than the cap are added.
    for (std::size_t i = 0; i < app::RunSummary::kMaxEvents + 5; ++i)
        history.push_back({static_cast<std::int64_t>(2 + i), 1.0 + 0.01 * static_cast<double>(i), "sound",
                           "oneshot click"});
    // Added after the sounds have already gone past the cap, so it can only appear if "game"
    // entries are kept regardless.
    history.push_back({3, 7.25, "game", "level failed: water"});
    std::ostringstream out;
    app::RunSummary("t.scn", 1, 3, 7.25).print(out, app::RunResult{}, history);
    const std::string text = out.str();
    const auto started = text.find("     0.50 s  level started: summer 1\n");
    const auto failed = text.find("     7.25 s  level failed: water\n");
    // These stop the test if a line is missing. npos is the largest value of its type, so the
    // order check below could otherwise hold with no second line at all.
    ASSERT_NE(started, std::string::npos) << text;
    ASSERT_NE(failed, std::string::npos) << text;
    EXPECT_LT(started, failed);
    // Being less than npos means the line was found; the check after it needs this one, since npos
    // would pass as "greater" too. Five is exactly the surplus of sounds, so the two level events
    // take no place under the cap.
    EXPECT_LT(text.find("  ... and 5 more\n"), std::string::npos) << text;
    EXPECT_GT(text.find("  ... and 5 more\n"), failed);
}

// The same event told again at one instant is one line with its count; the same event at another
// instant is a line of its own. The ad SDKs' events are counted, and listed only with --verbose.
TEST(RunSummary, RepeatsAtOneInstantFoldAndAdsWaitForVerbose) {
    // The two "third placement init" entries have another event between them and are still folded,
    // so repeats need not be neighbours. The music plays three times, but at two instants, which
    // must give one (x2) and one plain line.
    const std::vector<JournalEntry> history = {
        {1, 0.5, "ad", "third placement init"}, {1, 0.5, "ad", "second interstitial init"},
        {1, 0.5, "ad", "third placement init"}, {1, 0.5, "sound", "play music-summer"},
        {1, 0.5, "sound", "play music-summer"}, {2, 0.75, "sound", "play music-summer"},
        {2, 0.75, "game", "coins paid: 200"},   {3, 1.0, "game", "coins paid: 200"},
        {3, 1.0, "log", "a log line"},
    };
    struct Case {
        bool verbose;
        std::vector<std::string> shown, absent;
    };
    // The plain run counts 3 ad events, the repeat included, though only two of them differ.
    // "(x3)" must be absent because the third play of the music is at 0.75 s. In the verbose run
    // the payments at 0.75 s and 1.00 s stay apart for the same reason. Verbose replaces the count
    // of ad events by their lines, so the two never appear together.
    const Case cases[] = {
        {false,
         {"     0.50 s  sound: play music-summer (x2)\n", "     0.75 s  sound: play music-summer\n",
          "     0.75 s  coins paid: 200\n", "     1.00 s  coins paid: 200\n",
          "Ad SDK events: 3 (--verbose lists them).\n"},
         {"ad SDK: starts up", "(x3)"}},
        {true,
         {"     0.50 s  third ad SDK: starts up (x2)\n",
          "     0.50 s  second ad SDK: interstitial starts up\n",
          "     0.50 s  sound: play music-summer (x2)\n"},
         {"Ad SDK events", "coins paid: 200 (x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verbose ? "verbose" : "plain");
        app::RunSummary summary("t.scn", 1, 3, 1.0);
        summary.setVerbose(c.verbose);
        std::ostringstream out;
        summary.print(out, app::RunResult{}, history);
        const std::string text = out.str();
        for (const std::string& line : c.shown) EXPECT_NE(text.find(line), std::string::npos) << line << text;
        for (const std::string& part : c.absent)
            EXPECT_EQ(text.find(part), std::string::npos) << part << text;
    }
}

// "Saved progress that changed" measures from the store as the script's own `pref` steps left
// it: a set-up is no progress the game made, and what the game writes over it still is.
TEST(SimCommandSummary, ProgressLeavesTheScriptsSetUpOut) {
    // One script over a prepared store, with the texts its summary must and must not contain.
    struct Case {
        const char* name;
        bool storedBefore;  // the store holds TestCount 7 before the run
        std::string steps;
        std::vector<std::string> shown, hidden;
    };
    // The click raises the counter from 0 to 1 and Save then stores it as TestCount, so the game's
    // own write is a 1 in all cases that use this. It ends in a newline so that further steps can
    // be appended.
    const std::string bumpAndSave = "click Canvas/Panel/Play\ncall Logic TestCounter.Save\n";
    // A `pref` step moves the starting point of the comparison. Set to 4 before the game saves 1,
    // the change reads 4 -> 1. Set to 9 after the save, start and end are both 9 and nothing is
    // told. Without a set-up the old store counts: 7 -> 1 if it held the key, "(new)" if not.
    const Case cases[] = {
        {"a set-up alone is no change",
         false,
         "pref Game_Coins int 500\npref Kept delete\nboot\n",
         {},
         {"Saved progress", "Game_Coins", "Kept"}},
        {"the game's own write is new", false, "boot\n" + bumpAndSave, {"  TestCount: 1 (new)"}, {}},
        {"the game writes over a set-up",
         false,
         "pref TestCount int 4\nboot\n" + bumpAndSave,
         {"  TestCount: 4 -> 1"},
         {}},
        {"a set-up after the game's write stands",
         false,
         "boot\n" + bumpAndSave + "pref TestCount int 9\n",
         {},
         {"TestCount"}},
        {"a key of the old store that the game changes",
         true,
         "boot\n" + bumpAndSave,
         {"  TestCount: 7 -> 1"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::TempDir dir("haulroad-test-");
        app::SimCommand::Options o;
        o.prefs = dir.path() / "prefs.db";
        {
            // The block closes this store before the run opens the same file. Kept is always
            // written, so that the script's `pref Kept delete` has a key to remove and its silence
            // in the summary means something.
            PrefsStore store(*o.prefs);
            store.setInt("Kept", 1);
            if (c.storedBefore) store.setInt("TestCount", 7);
        }
        const SimOutcome r = runSim(c.steps, o);
        // Stops at a failed run, whose summary would make the text checks below misleading.
        ASSERT_EQ(r.code, 0) << r.err;
        for (const std::string& text : c.shown) EXPECT_THAT(r.out, HasSubstr(text));
        for (const std::string& text : c.hidden) EXPECT_THAT(r.out, ::testing::Not(HasSubstr(text)));
    }
}

// Immediate-mode buttons, on the shipped game's ad debug panel: a near label is suggested.
TEST(SimCommand, AMistypedButtonLabelIsAnsweredWithTheDrawnOne) {
    app::SimCommand::Options o = quietly();
    o.script = "-";
    o.settings = std::filesystem::path(HAULROAD_SOURCE_DIR) / "config/settings.toml";
    // `press` and `expect button` look at what the last immediate-mode pass drew. The panel is
    // drawn only after isDebug is set and a frame has run, so without the closing `frames 1` there
    // would be no labels to suggest.
    const std::string setUp =
        "boot\nuntil-scene MainMenu\nset AdManager1 AdManager1.isDebug true\nframes 1\n";
    // Labels must match exactly: one of these lacks a letter and the other differs only in case.
    // Both are refused and both lead to the same suggestion.
    for (const char* step : {"press \"Load Ful\"", "expect button \"load full\""}) {
        SCOPED_TRACE(step);
        std::istringstream in(setUp + step + "\n");
        std::ostringstream out, err;
        EXPECT_EQ(app::SimCommand(o, app::SimCommand::gameScenes()).run(in, out, err), 1);
        EXPECT_THAT(err.str(), HasSubstr("\"Hide Banner\") (did you mean 'Load Full'?)"));
    }
}

// The game's own journal on the shipped game: a truck driven into the water is told, in order,
// at its game time, and the coins the script set up are not reported as paid.
TEST(SimCommandSummary, TellsTheGame) {
    app::SimCommand::Options o;
    o.script = std::string(HAULROAD_SOURCE_DIR) + "/tests/scenarios/game-drowned-truck.scn";
    o.settings = std::filesystem::path(HAULROAD_SOURCE_DIR) / "config/settings.toml";
    // Left empty on purpose, since the script is read from the file named in the options.
    std::istringstream in;
    std::ostringstream out, err;
    ASSERT_EQ(app::SimCommand(o, app::SimCommand::gameScenes()).run(in, out, err), 0) << err.str();
    const std::string summary = out.str();
    // The search starts at the " s" behind the time, so the moment itself is left open and only
    // the order of the two events is fixed. A change in the truck's handling may shift the times
    // without breaking this.
    const auto started = summary.find(" s  level started: summer 1\n");
    const auto failed = summary.find(" s  level failed: water\n");
    ASSERT_NE(started, std::string::npos) << summary;
    ASSERT_NE(failed, std::string::npos) << summary;
    EXPECT_LT(started, failed) << "in the order they happened";
    EXPECT_THAT(summary, ::testing::Not(HasSubstr("coins paid")));
    EXPECT_THAT(summary, ::testing::Not(HasSubstr("Game_Coins")));
    EXPECT_THAT(summary, ::testing::Not(HasSubstr("LevelNoSummer")));
    // Guards the absence checks above: they would also hold if the section on saved progress were
    // missing altogether.
    EXPECT_THAT(summary, HasSubstr("Saved progress that changed:\n"));
}

}  // namespace
// A content problem names the root it was found under before the files (which are relative to it),
// so a tester running an installed or a copied tree sees which tree is broken.
TEST(SimCommand, ContentProblemsNameTheContentRootFirst) {
    app::TempDir dir("haulroad-test-");
    std::filesystem::create_directories(dir.path() / "content");
    // The key is misspelt on purpose. The unnamed stream is destroyed at the end of this
    // statement, so the text is in the file before the run reads it.
    std::ofstream(dir.path() / "content" / "content.toml") << "frist = \"Boot\"\n";
    const char* before = std::getenv("HAULROAD_CONTENT_ROOT");
    // A copy, because the setenv below may invalidate the pointer getenv returned. From here on
    // `before` is only compared with null, which tells a variable that was unset from one that was
    // empty.
    const std::string saved = before ? before : "";
    ::setenv("HAULROAD_CONTENT_ROOT", dir.path().c_str(), 1);
    app::SimCommand::Options o = quietly();
    o.script = "-";
    o.settings = std::filesystem::path(HAULROAD_SOURCE_DIR) / "config/settings.toml";
    std::istringstream in("boot\n");
    std::ostringstream out, err;
    // The result is kept in a variable and checked only after the environment is restored.
    const int code = app::SimCommand(o, app::SimCommand::gameScenes()).run(in, out, err);
    // The environment belongs to the whole process, so later tests that load the shipped scenes
    // would find the broken tree if this were left out. A variable that was unset is removed
    // again, not set to an empty string.
    if (before)
        ::setenv("HAULROAD_CONTENT_ROOT", saved.c_str(), 1);
    else
        ::unsetenv("HAULROAD_CONTENT_ROOT");
    EXPECT_EQ(code, 2);
    // StartsWith fixes the root as the very first text. The newline in the next check shows that
    // the file's path starts a line of its own and is written relative to that root.
    EXPECT_THAT(err.str(), ::testing::StartsWith("content root " + dir.path().string() + ": "));
    EXPECT_THAT(err.str(), HasSubstr("\ncontent/content.toml:1: unknown key 'frist'"));
}

}  // namespace haulroad::apptest
