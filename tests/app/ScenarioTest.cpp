// Parsing scenario scripts into typed steps, the messages for malformed lines, path syntax, and
// writing steps back in script form.
#include "app/Scenario.h"

#include <gtest/gtest.h>

#include <ostream>

namespace haulroad::scenario {

// Failure messages show steps as script lines rather than as bytes.
void PrintTo(const Action& action, std::ostream* os) {
    *os << formatStep(action);
}
// gtest finds PrintTo by argument-dependent lookup, which does not look into an anonymous
// namespace, so this overload stands outside the one below.
void PrintTo(const ScenePath& path, std::ostream* os) {
    *os << formatPath(path);
}

namespace {

using K = PathSegment::Kind;

// The index is set to 0 because segments are compared as whole values, so a named segment from the
// parser must carry 0 there as well. The field is filled for a ComponentField segment such as
// `@SoundManager.Instance` and stays empty for the other kinds.
PathSegment seg(K kind, std::string name, std::string field = {}) {
    return {.kind = kind, .name = std::move(name), .field = std::move(field), .index = 0};
}
// Builds the segment for `#k`, the counterpart of seg(): it carries a number and leaves both names
// empty.
PathSegment idx(std::int32_t k) {
    return {.kind = K::Index, .name = {}, .field = {}, .index = k};
}
ScenePath path(std::initializer_list<PathSegment> segs) {
    return {segs};
}
// Shorthand for a path of one Root segment, the form a bare name such as `Canvas` takes.
ScenePath root(std::string name) {
    return path({seg(K::Root, std::move(name))});
}

// Base of the literal builders below. It sets the kind, the text and the quoted flag and leaves
// the typed values at their defaults, for the callers to fill in. The text is the spelling used in
// the script, which is how `1.50` can be written back as `1.50` and not as `1.5`.
Literal lit(Literal::Kind kind, std::string text, bool quoted = false) {
    return {.kind = kind, .text = std::move(text), .quoted = quoted};
}
// A whole number carries both values: `7` gives intValue 7 and floatValue 7.0. An expected literal
// with just one of them set would not describe what the parser produces.
Literal intLit(std::int32_t v, std::string text) {
    Literal l = lit(Literal::Kind::Int, std::move(text));
    l.intValue = v;
    l.floatValue = static_cast<float>(v);
    return l;
}
// Leaves intValue at its default, since text such as `-1.5` has no whole-number reading.
Literal floatLit(float v, std::string text) {
    Literal l = lit(Literal::Kind::Float, std::move(text));
    l.floatValue = v;
    return l;
}
// The value and the word are kept apart: `yes` gives true but keeps `yes` as its text, so writing
// the step back does not change the word used.
Literal boolLit(bool v, std::string text) {
    Literal l = lit(Literal::Kind::Bool, std::move(text));
    l.boolValue = v;
    return l;
}
// Quotes settle the kind before the contents are looked at, so "5" and "yes" in quotes are strings
// and not a number or a bool.
Literal strLit(std::string text) {
    return lit(Literal::Kind::String, std::move(text), true);
}
// For an unquoted operand that reads as neither a number nor a bool, such as the path
// `Level/Start` given as the value of a field.
Literal wordLit(std::string text) {
    return lit(Literal::Kind::Word, std::move(text));
}

// Pairs a script line with the action it stands for. The same rows serve two tests, one reading
// the line and one writing the action and reading that back, so a new row is covered in both
// directions.
struct GoodCase {
    std::string line;
    Action action;
};

// The table is a local static, so it is built on the first call and shared by both tests. The
// reference stays valid for the rest of the run.
const std::vector<GoodCase>& goodCases() {
    // Rows with an operand left out fix the defaults: 10 seconds for the until- steps, a tolerance
    // of 0.01 for a position, and no movement for a touch. The lowest int is written as
    // -2147483647 - 1 because C++ reads 2147483648 as a positive literal first, and that does not
    // fit an int. Bare `absent` after `expect pref` means no value, while "absent" in quotes is a
    // string to compare with. Ad modes map to flags: `noshow` and `skip` both count as filled and
    // differ in which further flag they set.
    static const std::vector<GoodCase> cases = {
        {"pref LevelNoSummer int 3", SetPref{"LevelNoSummer", std::int32_t{3}}},
        {"pref coins int -2147483648", SetPref{"coins", std::int32_t{-2147483647 - 1}}},
        {"pref volume float 0.5", SetPref{"volume", 0.5f}},
        {"pref volume float 2", SetPref{"volume", 2.0f}},
        {"pref name string \"Big Rig\"", SetPref{"name", std::string("Big Rig")}},
        {"pref name string 42", SetPref{"name", std::string("42")}},
        {"pref \"odd key\" delete", DeletePref{"odd key"}},
        {"network none", Network{NetworkMode::None}},
        {"network carrier", Network{NetworkMode::Carrier}},
        {"network lan", Network{NetworkMode::Lan}},
        {"clock 2024-02-29T23:59:59", Clock{{2024, 2, 29, 23, 59, 59}}},
        {"clock 2000-02-29T00:00:00", Clock{{2000, 2, 29, 0, 0, 0}}},
        {"ads first fill", Ads{AdSdk::First, true}},
        {"ads third nofill", Ads{AdSdk::Third, false}},
        {"ads second noshow", Ads{AdSdk::Second, true, true}},
        {"ads first skip", Ads{AdSdk::First, true, false, true}},
        {"boot", Boot{}},
        {"frames 0", Frames{0}},
        {"frames 10000000", Frames{10000000}},
        {"seconds 2.5", Seconds{2.5f}},
        {"seconds 3", Seconds{3.0f}},
        {"until-scene MainMenu", UntilScene{"MainMenu", 10.0f}},
        {"until-scene GamePlay 30", UntilScene{"GamePlay", 30.0f}},
        {"load GamePlay", Load{"GamePlay"}},
        {"until-load GamePlay", UntilLoad{"GamePlay", 10.0f}},
        {"level summer 3", OpenLevel{OpenLevel::Mode::Summer, 3}},
        {"level winter 16", OpenLevel{OpenLevel::Mode::Winter, 16}},
        {"level free", OpenLevel{OpenLevel::Mode::Free, 0}},
        {"until-load \"Main Menu\" 2.5", UntilLoad{"Main Menu", 2.5f}},
        {"until-journal game \"level complete\"", UntilJournal{"game", "level complete", 10.0f}},
        {"until-journal scene active 3", UntilJournal{"scene", "active", 3.0f}},
        {"expect position Truck 0 0 12.5", ExpectPosition{path({seg(K::Root, "Truck")}), 0, 0, 12.5f, 0.01f}},
        {"expect position ~Truck 1 -2 3 0.5",
         ExpectPosition{path({seg(K::Search, "Truck")}), 1, -2, 3, 0.5f}},
        {"expect near Truck Level/Start 1.5",
         ExpectNear{path({seg(K::Root, "Truck")}), path({seg(K::Root, "Level"), seg(K::Child, "Start")}),
                    1.5f}},
        {"call @GameManager GameManager.AddCoins 300",
         Call{path({seg(K::Component, "GameManager")}), {"GameManager", "AddCoins"}, std::int32_t{300}}},
        {"call Canvas/Menu MainMenu.SetVolume -0.25",
         Call{path({seg(K::Root, "Canvas"), seg(K::Child, "Menu")}), {"MainMenu", "SetVolume"}, -0.25f}},
        {"call ~Controller GenericFuntctionGameController.ButtonCommand \"Next\"",
         Call{path({seg(K::Search, "Controller")}),
              {"GenericFuntctionGameController", "ButtonCommand"},
              std::string("Next")}},
        {"call ~Controller Controller.Run \"12\"",
         Call{path({seg(K::Search, "Controller")}), {"Controller", "Run"}, std::string("12")}},
        {"call ~Truck Truck.Stop", Call{path({seg(K::Search, "Truck")}), {"Truck", "Stop"}, std::nullopt}},
        {"click \"Canvas/Main Panel/Play Button\"",
         Click{path({seg(K::Root, "Canvas"), seg(K::Child, "Main Panel"), seg(K::Child, "Play Button")})}},
        {"set Truck/#0 Marker.offset -1.5",
         SetField{path({seg(K::Root, "Truck"), idx(0)}), {"Marker", "offset"}, floatLit(-1.5f, "-1.5")}},
        {"set Canvas Menu.count 7", SetField{root("Canvas"), {"Menu", "count"}, intLit(7, "7")}},
        {"set Canvas Menu.flag yes", SetField{root("Canvas"), {"Menu", "flag"}, boolLit(true, "yes")}},
        {"set Canvas Menu.flag false", SetField{root("Canvas"), {"Menu", "flag"}, boolLit(false, "false")}},
        {"set Level Marker.target Level/Start",
         SetField{root("Level"), {"Marker", "target"}, wordLit("Level/Start")}},
        {"set Level Label.text \"5\"", SetField{root("Level"), {"Label", "text"}, strLit("5")}},
        {"set Level Label.text \"yes\"", SetField{root("Level"), {"Label", "text"}, strLit("yes")}},
        {"set static LevelSelection.DecisionValue 1",
         SetStatic{{"LevelSelection", "DecisionValue"}, intLit(1, "1")}},
        // Quoted, `static` is the name of a root object.
        {"set \"static\" Foo.bar 1", SetField{root("static"), {"Foo", "bar"}, intLit(1, "1")}},
        {"enter ~Truck Level1/PickUp",
         Enter{path({seg(K::Search, "Truck")}), path({seg(K::Root, "Level1"), seg(K::Child, "PickUp")})}},
        {"leave ~Truck Level1/PickUp",
         Leave{path({seg(K::Search, "Truck")}), path({seg(K::Root, "Level1"), seg(K::Child, "PickUp")})}},
        {"collide Player @Water", Collide{root("Player"), path({seg(K::Component, "Water")})}},
        {"touch 0 began 100 200", TouchInput{0, TouchInput::Phase::Began, 100, 200, 0, 0}},
        {"touch 1 moved 10.5 -3 2 -1.5", TouchInput{1, TouchInput::Phase::Moved, 10.5f, -3, 2, -1.5f}},
        {"touch 2 stationary 0 0 0 0", TouchInput{2, TouchInput::Phase::Stationary, 0, 0, 0, 0}},
        {"touch 0 ended 1 1", TouchInput{0, TouchInput::Phase::Ended, 1, 1, 0, 0}},
        {"axis \"Mouse ScrollWheel\" -0.1", AxisInput{"Mouse ScrollWheel", -0.1f}},
        {"axis Vertical 1", AxisInput{"Vertical", 1}},
        {"hold 2.5 Vertical 1", HoldAxes{2.5f, {{"Vertical", 1}}}},
        {"hold 0.5 Vertical 1 Horizontal -1", HoldAxes{0.5f, {{"Vertical", 1}, {"Horizontal", -1}}}},
        {"journal clear", JournalClear{}},
        {"dump", Dump{}},
        {"dump @SoundManager.Instance", Dump{path({seg(K::ComponentField, "SoundManager", "Instance")})}},
        {"expect scene MainMenu", ExpectScene{"MainMenu"}},
        {"expect active Canvas/Panel yes",
         ExpectFlag{ExpectFlag::Flag::Active, path({seg(K::Root, "Canvas"), seg(K::Child, "Panel")}), true}},
        {"expect self Panel no", ExpectFlag{ExpectFlag::Flag::Self, root("Panel"), false}},
        {"expect exists ~Gone no",
         ExpectFlag{ExpectFlag::Flag::Exists, path({seg(K::Search, "Gone")}), false}},
        {"expect interactable Play yes", ExpectFlag{ExpectFlag::Flag::Interactable, root("Play"), true}},
        {"expect kinematic ~Truck yes",
         ExpectFlag{ExpectFlag::Flag::Kinematic, path({seg(K::Search, "Truck")}), true}},
        {"expect text Canvas/Coins \"1 200\"",
         ExpectText{path({seg(K::Root, "Canvas"), seg(K::Child, "Coins")}), "1 200"}},
        {"expect enabled ~Timer Countdown no",
         ExpectEnabled{path({seg(K::Search, "Timer")}), "Countdown", false}},
        {"expect field @GameManager GameManager.coins 300",
         ExpectField{path({seg(K::Component, "GameManager")}), {"GameManager", "coins"}, intLit(300, "300")}},
        {"expect static LevelSelection.DecisionValue 0",
         ExpectStatic{{"LevelSelection", "DecisionValue"}, intLit(0, "0")}},
        {"expect pref LevelNoSummer 2", ExpectPref{"LevelNoSummer", intLit(2, "2")}},
        {"expect pref volume 0.75", ExpectPref{"volume", floatLit(0.75f, "0.75")}},
        {"expect pref Coins absent", ExpectPref{"Coins", std::nullopt}},
        {"expect pref Name \"absent\"", ExpectPref{"Name", strLit("absent")}},
        {"expect timescale 0", ExpectTimescale{0.0f}},
        {"expect timescale 1.0", ExpectTimescale{1.0f}},
        {"expect splat Env/Ground 3 4 1 0.7",
         ExpectSplat{path({seg(K::Root, "Env"), seg(K::Child, "Ground")}), 3, 4, 1, 0.7f}},
        {"expect journal scene \"GamePlay\"", ExpectJournal{"scene", "GamePlay", true}},
        {"expect no-journal ad \"\"", ExpectJournal{"ad", "", false}},
        {"expect journal log Saved", ExpectJournal{"log", "Saved", true}},
        {"android refuse startActivity", AndroidRefuse{"startActivity"}},
        {"android refuse \"android.content.Intent.putExtra\"",
         AndroidRefuse{"android.content.Intent.putExtra"}},
        {"press \"Show Full\"", Press{"Show Full"}},
        {"expect button \"Load Full\"", ExpectButton{"Load Full", std::nullopt, true}},
        {"expect button \"Load Full\" 20 0 100 60.5",
         ExpectButton{"Load Full", std::array<float, 4>{20, 0, 100, 60.5f}, true}},
        {"expect no-button Hide", ExpectButton{"Hide", std::nullopt, false}},
        {"expect order ad \"rewarded load\" \"interstitial load\" banner",
         ExpectOrder{"ad", {"rewarded load", "interstitial load", "banner"}}},
    };
    return cases;
}

// The name given here is the prefix of the expected messages, and a single line makes their line
// number 1: `t.scn:1: ...`.
ParsedScenario parseOne(const std::string& line) {
    return parseScenario(line, "t.scn");
}

TEST(ScenarioParse, ReadsEveryStepAsTyped) {
    for (const GoodCase& c : goodCases()) {
        const ParsedScenario p = parseOne(c.line);
        // The first error is read only if the assertion fails, since gtest evaluates the streamed
        // text just then. At that point the list should hold an entry; on a good line, front() on
        // the empty list would be undefined.
        ASSERT_TRUE(p.ok()) << c.line << "\n" << p.errors.front().text;
        // Must be an ASSERT, because the next two checks index steps[0]. It ends the whole test,
        // so the rows after a failing one are not tried.
        ASSERT_EQ(p.steps.size(), 1u) << c.line;
        EXPECT_EQ(p.steps[0].line, 1) << c.line;
        EXPECT_EQ(p.steps[0].action, c.action) << c.line;
    }
}

// Messages name the runner's view of a step; the runner prints them as they stand.
TEST(ScenarioParse, FormattedStepsReadBackTheSame) {
    for (const GoodCase& c : goodCases()) {
        // Starts from the expected action and not from a parsed one, so a mistake in the parser
        // cannot cancel out the same mistake in the writer.
        const std::string written = formatStep(c.action);
        const ParsedScenario p = parseOne(written);
        ASSERT_TRUE(p.ok()) << c.line << " -> " << written << "\n" << p.errors.front().text;
        ASSERT_EQ(p.steps.size(), 1u);
        // Compares actions and not text, because the written line may differ from the original:
        // `seconds 3` comes back as `seconds 3.0`, and both mean 3.0f.
        EXPECT_EQ(p.steps[0].action, c.action) << c.line << " -> " << written;
    }
}

TEST(ScenarioParse, FormatsStepsInCanonicalForm) {
    // Where a step can be spelt in several ways, one is chosen. Defaults are written out, so
    // `until-scene MainMenu` gains its 10.0. String values and journal texts get quotes even when
    // one bare word would do, while paths lose quotes they do not need. The quotes around "static"
    // have to stay: without them the line would read as the `set static` form. Literals keep their
    // own spelling, as with 1.50.
    const std::pair<std::string, std::string> cases[] = {
        {"until-scene MainMenu", "until-scene MainMenu 10.0"},
        {"pref name string Bob", "pref name string \"Bob\""},
        {"seconds 3", "seconds 3.0"},
        {"click \"Canvas/Play\"", "click Canvas/Play"},
        {"click \"Canvas/Play Button\"", "click \"Canvas/Play Button\""},
        {"set \"static\" Foo.bar 1", "set \"static\" Foo.bar 1"},
        {"expect field A B.c 1.50", "expect field A B.c 1.50"},
        {"expect text A \"say \\\"hi\\\"\"", "expect text A \"say \\\"hi\\\"\""},
        {"expect journal log Saved", "expect journal log \"Saved\""},
    };
    for (const auto& [line, written] : cases) {
        const ParsedScenario p = parseOne(line);
        ASSERT_TRUE(p.ok()) << line;
        // Exact text is compared here, which the round trip cannot do: it would accept any
        // spelling that reads back to the same action.
        EXPECT_EQ(formatStep(p.steps[0].action), written);
    }
}

// The errors are a list because one line can have several faults, and their order is part of what
// is checked.
struct BadCase {
    std::string line;
    std::vector<std::string> errors;
};

// Covers the wording as well as the refusal, so a change to a usage text, a list of allowed words
// or a limit has to be matched in the rows below.
TEST(ScenarioParse, ReportsWhatIsWrongWithALine) {
    // A bad operand does not stop the line from being checked: `ads fourth maybe` reports both
    // words, and `axis Mouse X 1` reports a bad number and an extra operand. Numbers fail in three
    // ways: not a number at all, too large for the type (2147483648), or readable but beyond the
    // step's own limit (2147483647 frames against 10000000). Quotes turn a number or keyword into
    // plain text, so "5" and "lan" are refused. A suggestion is added for a near match such as
    // `gmae`, but not for `wifi`. Faults found while splitting the line name no step.
    const BadCase cases[] = {
        {"fly away", {"t.scn:1: unknown step 'fly'"}},
        {"\"boot\"", {"t.scn:1: unknown step '\"boot\"'"}},
        {"Boot", {"t.scn:1: unknown step 'Boot' (did you mean 'boot'?)"}},
        {"boot now", {"t.scn:1: boot: extra operand 'now' (usage: boot)"}},
        {"frames", {"t.scn:1: frames: missing N (usage: frames N)"}},
        {"frames ten", {"t.scn:1: frames: bad number 'ten' for N (expected a whole number)"}},
        {"frames 1.5", {"t.scn:1: frames: bad number '1.5' for N (expected a whole number)"}},
        {"frames \"5\"", {"t.scn:1: frames: bad number '\"5\"' for N (expected a whole number)"}},
        {"frames +5", {"t.scn:1: frames: bad number '+5' for N (expected a whole number)"}},
        {"frames 2147483648", {"t.scn:1: frames: bad number '2147483648' for N (out of range)"}},
        {"frames -1", {"t.scn:1: frames: N must be 0 or more, got -1"}},
        {"frames 2147483647", {"t.scn:1: frames: N must be at most 10000000 frames, got 2147483647"}},
        {"frames 10000001", {"t.scn:1: frames: N must be at most 10000000 frames, got 10000001"}},
        {"seconds 1e38", {"t.scn:1: seconds: S must be at most 166666.0 s (10000000 frames), got 1e+38"}},
        {"until-scene Next 200000",
         {"t.scn:1: until-scene: S must be at most 166666.0 s (10000000 frames), got 2e+05"}},
        {"hold 1e9 Vertical 1", {"t.scn:1: hold: S must be at most 166666.0 s (10000000 frames), got 1e+09"}},
        {"pref \"\" int 1", {"t.scn:1: pref: KEY must not be empty"}},
        {"pref \"\" delete", {"t.scn:1: pref: KEY must not be empty"}},
        {"frames 1 2", {"t.scn:1: frames: extra operand '2' (usage: frames N)"}},
        {"seconds -0.5", {"t.scn:1: seconds: S must be 0 or more, got -0.5"}},
        {"seconds inf", {"t.scn:1: seconds: bad number 'inf' for S (expected a number)"}},
        {"seconds nan", {"t.scn:1: seconds: bad number 'nan' for S (expected a number)"}},
        {"seconds 1e40", {"t.scn:1: seconds: bad number '1e40' for S (out of range)"}},
        {"seconds 0x10", {"t.scn:1: seconds: bad number '0x10' for S (expected a number)"}},
        {"until-scene", {"t.scn:1: until-scene: missing NAME (usage: until-scene NAME [S])"}},
        {"until-journal gmae \"won\"",
         {"t.scn:1: until-journal: unknown value 'gmae' for KIND (expected log, scene, ad, link, android, "
          "notification, sound, quit or game) (did you mean 'game'?)"}},
        {"until-load", {"t.scn:1: until-load: missing NAME (usage: until-load NAME [S])"}},
        {"level summer 0", {"t.scn:1: level: N must be 1 or more, got 0"}},
        {"level summer", {"t.scn:1: level: missing N (usage: level summer|winter N)"}},
        {"level free 2", {"t.scn:1: level: extra operand '2' (usage: level free)"}},
        {"expect position Truck 0 0",
         {"t.scn:1: expect position: missing Z (usage: expect position PATH X Y Z [TOL])"}},
        {"expect position Truck 0 0 1 -1", {"t.scn:1: expect position: TOL must be 0 or more, got -1.0"}},
        {"expect near Truck Start far",
         {"t.scn:1: expect near: bad number 'far' for DIST (expected a number)"}},
        {"until-scene GamePlay soon", {"t.scn:1: until-scene: bad number 'soon' for S (expected a number)"}},
        {"until-scene GamePlay 5 6",
         {"t.scn:1: until-scene: extra operand '6' (usage: until-scene NAME [S])"}},
        {"load", {"t.scn:1: load: missing NAME (usage: load NAME)"}},
        {"network wifi", {"t.scn:1: network: unknown value 'wifi' for MODE (expected none, carrier or lan)"}},
        {"network \"lan\"",
         {"t.scn:1: network: unknown value '\"lan\"' for MODE (expected none, carrier or lan)"}},
        {"ads fourth fill",
         {"t.scn:1: ads: unknown value 'fourth' for SDK (expected first, second or third)"}},
        {"ads first maybe",
         {"t.scn:1: ads: unknown value 'maybe' for FILL (expected fill, nofill, noshow or skip)"}},
        {"ads fourth maybe",
         {"t.scn:1: ads: unknown value 'fourth' for SDK (expected first, second or third)",
          "t.scn:1: ads: unknown value 'maybe' for FILL (expected fill, nofill, noshow or skip)"}},
        {"clock", {"t.scn:1: clock: missing DATE-TIME (usage: clock YYYY-MM-DDTHH:MM:SS)"}},
        {"clock 2023-02-29T10:00:00",
         {"t.scn:1: clock: bad date-time '2023-02-29T10:00:00': day 29 out of range for 2023-02"}},
        {"clock 1900-02-29T10:00:00",
         {"t.scn:1: clock: bad date-time '1900-02-29T10:00:00': day 29 out of range for 1900-02"}},
        {"clock 2024-04-31T10:00:00",
         {"t.scn:1: clock: bad date-time '2024-04-31T10:00:00': day 31 out of range for 2024-04"}},
        {"clock 2024-13-01T00:00:00",
         {"t.scn:1: clock: bad date-time '2024-13-01T00:00:00': month 13 out of range (01-12)"}},
        {"clock 2024-00-01T00:00:00",
         {"t.scn:1: clock: bad date-time '2024-00-01T00:00:00': month 00 out of range (01-12)"}},
        {"clock 2024-01-01T24:00:00",
         {"t.scn:1: clock: bad date-time '2024-01-01T24:00:00': hour 24 out of range (00-23)"}},
        {"clock 2024-01-01T23:60:00",
         {"t.scn:1: clock: bad date-time '2024-01-01T23:60:00': minute 60 out of range (00-59)"}},
        {"clock 2024-01-01T23:59:60",
         {"t.scn:1: clock: bad date-time '2024-01-01T23:59:60': second 60 out of range (00-59)"}},
        {"clock 0000-01-01T00:00:00",
         {"t.scn:1: clock: bad date-time '0000-01-01T00:00:00': year 0000 does not exist"}},
        {"clock 2024-1-01T00:00:00",
         {"t.scn:1: clock: bad date-time '2024-1-01T00:00:00': expected YYYY-MM-DDTHH:MM:SS"}},
        {"clock 2024-01-01 10:00:00",
         {"t.scn:1: clock: bad date-time '2024-01-01': expected YYYY-MM-DDTHH:MM:SS",
          "t.scn:1: clock: extra operand '10:00:00' (usage: clock YYYY-MM-DDTHH:MM:SS)"}},
        {"clock 2024-01-01T1a:00:00",
         {"t.scn:1: clock: bad date-time '2024-01-01T1a:00:00': expected YYYY-MM-DDTHH:MM:SS"}},
        {"pref", {"t.scn:1: pref: missing KEY (usage: pref KEY int|float|string VALUE, or pref KEY delete)"}},
        {"pref k",
         {"t.scn:1: pref: missing TYPE (usage: pref KEY int|float|string VALUE, or pref KEY delete)"}},
        {"pref k int", {"t.scn:1: pref: missing VALUE (usage: pref KEY int|float|string VALUE)"}},
        {"pref k int 1.5", {"t.scn:1: pref: bad number '1.5' for VALUE (expected a whole number)"}},
        {"pref k float x", {"t.scn:1: pref: bad number 'x' for VALUE (expected a number)"}},
        {"pref k bool yes",
         {"t.scn:1: pref: unknown value 'bool' for TYPE (expected int, float, string or delete)"}},
        {"pref k delete now", {"t.scn:1: pref: extra operand 'now' (usage: pref KEY delete)"}},
        {"pref k string a b", {"t.scn:1: pref: extra operand 'b' (usage: pref KEY int|float|string VALUE)"}},
        {"call Truck Truck.Go fast",
         {"t.scn:1: call: bad ARG 'fast' (expected an int, a float or a \"quoted string\")"}},
        {"call Truck Truck.Go 1e39", {"t.scn:1: call: bad ARG '1e39' (number out of range)"}},
        {"call Truck Go", {"t.scn:1: call: bad Type.Operation 'Go' (expected two names joined by a dot)"}},
        {"call Truck A.b.c",
         {"t.scn:1: call: bad Type.Operation 'A.b.c' (expected two names joined by a dot)"}},
        {"call Truck \"A.b\"",
         {"t.scn:1: call: bad Type.Operation '\"A.b\"' (expected two names joined by a dot)"}},
        {"call Truck Truck.Go 1 2",
         {"t.scn:1: call: extra operand '2' (usage: call PATH Type.Operation [ARG])"}},
        {"call a//b .Go",
         {"t.scn:1: call: bad path 'a//b': empty name after '/'",
          "t.scn:1: call: bad Type.Operation '.Go' (expected two names joined by a dot)"}},
        {"click", {"t.scn:1: click: missing PATH (usage: click PATH)"}},
        {"set Truck Marker.x", {"t.scn:1: set: missing VALUE (usage: set PATH Type.field VALUE)"}},
        {"set static Foo 1", {"t.scn:1: set: bad Type.field 'Foo' (expected two names joined by a dot)"}},
        {"set static Foo.bar", {"t.scn:1: set: missing VALUE (usage: set static Type.field VALUE)"}},
        {"set", {"t.scn:1: set: missing PATH (usage: set PATH Type.field VALUE)"}},
        {"set Truck Marker.x 1e99", {"t.scn:1: set: bad number '1e99' for VALUE (out of range)"}},
        {"set Truck Marker.x 99999999999",
         {"t.scn:1: set: bad number '99999999999' for VALUE (out of range)"}},
        {"enter ~Truck", {"t.scn:1: enter: missing TRIGGER (usage: enter BODY TRIGGER)"}},
        {"leave", {"t.scn:1: leave: missing BODY (usage: leave BODY TRIGGER)"}},
        {"collide a b c", {"t.scn:1: collide: extra operand 'c' (usage: collide BODY OTHER)"}},
        {"touch 0 began 1",
         {"t.scn:1: touch: missing Y (usage: touch ID began|moved|stationary|ended X Y [DX DY])"}},
        {"touch 0 moved 1 2 3",
         {"t.scn:1: touch: missing DY (usage: touch ID began|moved|stationary|ended X Y [DX DY])"}},
        {"touch -1 began 1 2", {"t.scn:1: touch: ID must be 0 or more, got -1"}},
        {"touch 0 pressed 1 2",
         {"t.scn:1: touch: unknown value 'pressed' for PHASE (expected began, moved, stationary or ended)"}},
        {"touch 0 moved 1 2 3 4 5",
         {"t.scn:1: touch: extra operand '5' (usage: touch ID began|moved|stationary|ended X Y [DX DY])"}},
        {"touch 0 moved x 2", {"t.scn:1: touch: bad number 'x' for X (expected a number)"}},
        {"axis \"Mouse X\"", {"t.scn:1: axis: missing VALUE (usage: axis NAME VALUE)"}},
        {"axis Mouse X 1",
         {"t.scn:1: axis: bad number 'X' for VALUE (expected a number)",
          "t.scn:1: axis: extra operand '1' (usage: axis NAME VALUE)"}},
        {"axis Vertical inf", {"t.scn:1: axis: bad number 'inf' for VALUE (expected a number)"}},
        {"hold 2", {"t.scn:1: hold: missing NAME (usage: hold S NAME VALUE [NAME VALUE ...])"}},
        {"hold 2 Vertical 1 Horizontal",
         {"t.scn:1: hold: missing VALUE (usage: hold S NAME VALUE [NAME VALUE ...])"}},
        {"hold -1 Vertical 1", {"t.scn:1: hold: S must be 0 or more, got -1.0"}},
        {"expect splat Env/Ground 1 2 0",
         {"t.scn:1: expect splat: missing VALUE (usage: expect splat PATH I J LAYER VALUE)"}},
        {"expect splat Env/Ground 1 -2 0 0.5", {"t.scn:1: expect splat: J must be 0 or more, got -2"}},
        {"journal", {"t.scn:1: journal: missing ACTION (usage: journal clear)"}},
        {"journal reset", {"t.scn:1: journal: unknown value 'reset' for ACTION (expected clear)"}},
        {"dump a b", {"t.scn:1: dump: extra operand 'b' (usage: dump [PATH])"}},
        {"press", {"t.scn:1: press: missing LABEL (usage: press LABEL)"}},
        {"press A B", {"t.scn:1: press: extra operand 'B' (usage: press LABEL)"}},
        {"android refuse", {"t.scn:1: android: missing CALL (usage: android refuse CALL)"}},
        {"android allow startActivity",
         {"t.scn:1: android: unknown value 'allow' for ACTION (expected refuse)"}},
        {"expect button A 1 2 3",
         {"t.scn:1: expect button: missing H (usage: expect button LABEL [X Y W H])"}},
        {"expect order ad",
         {"t.scn:1: expect order: missing TEXT (usage: expect order KIND \"TEXT\" \"TEXT\" ...)"}},
        {"expect order adverts x",
         {"t.scn:1: expect order: unknown value 'adverts' for KIND (expected log, scene, ad, link, android, "
          "notification, sound, quit or game)"}},
        {"expect",
         {"t.scn:1: expect: missing CHECK (one of scene, active, self, exists, text, interactable, enabled, "
          "field, static, pref, timescale, kinematic, splat, journal, no-journal, button, no-button, "
          "order, position, near)"}},
        {"expect colour X red",
         {"t.scn:1: expect: unknown check 'colour' (one of scene, active, self, exists, text, interactable, "
          "enabled, field, static, pref, timescale, kinematic, splat, journal, no-journal, button, "
          "no-button, order, position, near)"}},
        {"expect scene", {"t.scn:1: expect scene: missing NAME (usage: expect scene NAME)"}},
        {"expect active Panel",
         {"t.scn:1: expect active: missing yes|no (usage: expect active PATH yes|no)"}},
        {"expect active Panel maybe",
         {"t.scn:1: expect active: unknown value 'maybe' for yes|no (expected yes or no)"}},
        {"expect self Panel true",
         {"t.scn:1: expect self: unknown value 'true' for yes|no (expected yes or no)"}},
        {"expect exists Panel yes no",
         {"t.scn:1: expect exists: extra operand 'no' (usage: expect exists PATH yes|no)"}},
        {"expect text Panel", {"t.scn:1: expect text: missing TEXT (usage: expect text PATH \"TEXT\")"}},
        {"expect enabled Truck 3d yes", {"t.scn:1: expect enabled: bad Type '3d' (expected a class name)"}},
        {"expect field Truck Marker.x",
         {"t.scn:1: expect field: missing VALUE (usage: expect field PATH Type.field VALUE)"}},
        {"expect static Foo.bar",
         {"t.scn:1: expect static: missing VALUE (usage: expect static Type.field VALUE)"}},
        {"expect pref k",
         {"t.scn:1: expect pref: missing VALUE (usage: expect pref KEY VALUE, or expect pref KEY absent)"}},
        {"expect timescale fast",
         {"t.scn:1: expect timescale: bad number 'fast' for VALUE (expected a number)"}},
        {"expect timescale -1", {"t.scn:1: expect timescale: VALUE must be 0 or more, got -1.0"}},
        {"expect kinematic",
         {"t.scn:1: expect kinematic: missing PATH (usage: expect kinematic PATH yes|no)"}},
        {"expect journal logs \"x\"",
         {"t.scn:1: expect journal: unknown value 'logs' for KIND (expected log, scene, ad, link, android, "
          "notification, sound, quit or game) (did you mean 'log'?)"}},
        {"expect no-journal ad",
         {"t.scn:1: expect no-journal: missing TEXT (usage: expect no-journal KIND \"TEXT\")"}},
        {"load \"Main Menu", {"t.scn:1: unterminated quoted string"}},
        {"load \"a\\tb\"", {"t.scn:1: bad escape \\t in quoted string (only \\\" and \\\\)"}},
    };
    for (const BadCase& c : cases) {
        const ParsedScenario p = parseOne(c.line);
        EXPECT_FALSE(p.ok()) << c.line;
        // A refused line must leave no half-read step behind, not even when its first operands
        // were good.
        EXPECT_TRUE(p.steps.empty()) << c.line;
        // The texts are gathered first and compared as one list, so a surplus, absent or reordered
        // message fails and gtest prints both lists in full.
        std::vector<std::string> texts;
        for (const ScenarioError& e : p.errors) {
            texts.push_back(e.text);
            EXPECT_EQ(e.line, 1);
            // The error carries its parts as well as the finished text. This ties them together:
            // the text is the file name, the line and the message, joined as `t.scn:1: ` plus the
            // message.
            EXPECT_EQ(e.text, "t.scn:1: " + e.message);
        }
        // Outside the loop over the errors on purpose: a line that produced none would skip that
        // loop, and the difference shows up here.
        EXPECT_EQ(texts, c.errors) << c.line;
    }
}

TEST(ScenarioParse, ReportsEveryBadLineOfAScriptAndRunsNothing) {
    const std::string script =
        "# tour of the menu\n"
        "boot\n"
        "frames five\n"
        "\n"
        "until-scene MainMenu\n"
        "   # indented comment\n"
        "expect active Canvas/Panel perhaps\n"
        "load \"Game Play\n"
        "frames 1\n";
    // The path is passed with its folders, and the messages below must repeat it as given, not
    // shortened to the file name.
    const ParsedScenario p = parseScenario(script, "tests/scenarios/menu.scn");
    ASSERT_EQ(p.errors.size(), 3u);
    EXPECT_EQ(p.errors[0].text,
              "tests/scenarios/menu.scn:3: frames: bad number 'five' for N (expected a whole number)");
    EXPECT_EQ(
        p.errors[1].text,
        "tests/scenarios/menu.scn:7: expect active: unknown value 'perhaps' for yes|no (expected yes or no)");
    EXPECT_EQ(p.errors[2].text, "tests/scenarios/menu.scn:8: unterminated quoted string");
    EXPECT_EQ(p.errors[2].line, 8);
    // One bad line withholds the good steps too: boot, until-scene and the last frames would
    // otherwise be here, and a caller could run part of a script.
    EXPECT_TRUE(p.steps.empty());
}

TEST(ScenarioParse, KeepsLineNumbersAcrossCommentsBlankLinesAndLineEndings) {
    const std::string script =
        "\xEF\xBB\xBF# byte-order mark and a comment\r\n"
        "boot\r\n"
        "\r\n"
        "\tframes 5   # settle the menu\n"
        "expect text Canvas/Title \"# Haul #1\"\n"
        "click a#b\n"
        "dump";  // no final line break
    const ParsedScenario p = parseScenario(script, "t.scn");
    ASSERT_TRUE(p.ok()) << p.errors.front().text;
    ASSERT_EQ(p.steps.size(), 5u);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma inside Step{2, Boot{}} would split it into two macro arguments.
    EXPECT_EQ(p.steps[0], (Step{2, Boot{}}));
    EXPECT_EQ(p.steps[1], (Step{4, Frames{5}}));
    // Both '#' signs are inside quotes here, so they belong to the expected text and cut nothing
    // off.
    EXPECT_EQ(p.steps[2],
              (Step{5, ExpectText{path({seg(K::Root, "Canvas"), seg(K::Child, "Title")}), "# Haul #1"}}));
    // A '#' in the middle of a token stays part of the name, so the object clicked is called
    // `a#b`.
    EXPECT_EQ(p.steps[3], (Step{6, Click{root("a#b")}}));
    // The last line counts even though no line break ends it.
    EXPECT_EQ(p.steps[4], (Step{7, Dump{}}));
}

TEST(ScenarioParse, EmptyScriptHasNoSteps) {
    // A script of blank lines and comments is a success with nothing to do. A refused script has
    // no steps either, so callers must look at ok() and not at the number of steps to tell the two
    // apart.
    const ParsedScenario p = parseScenario("\n\n# nothing\n", "t.scn");
    EXPECT_TRUE(p.ok());
    EXPECT_TRUE(p.steps.empty());
}

TEST(ScenePathSyntax, ParsesSegments) {
    // Names may contain spaces here because the text is a whole path: quoting belongs to script
    // lines and has been undone by the time a path is parsed. The dot in `@SoundManager.Instance`
    // splits type from field. The last row uses the largest 32-bit int, the highest index that is
    // accepted.
    const std::pair<std::string, ScenePath> cases[] = {
        {"Canvas", root("Canvas")},
        {"Main Menu", root("Main Menu")},
        {"~Truck", path({seg(K::Search, "Truck")})},
        {"@GameManager", path({seg(K::Component, "GameManager")})},
        {"@SoundManager.Instance/Music",
         path({seg(K::ComponentField, "SoundManager", "Instance"), seg(K::Child, "Music")})},
        {"Canvas/#0/Panel/#12", path({seg(K::Root, "Canvas"), idx(0), seg(K::Child, "Panel"), idx(12)})},
        {"~Level 3/Start Marker", path({seg(K::Search, "Level 3"), seg(K::Child, "Start Marker")})},
        // Only the first segment has @ and ~ forms; later they are part of a name.
        {"a/@b/~c", path({seg(K::Root, "a"), seg(K::Child, "@b"), seg(K::Child, "~c")})},
        {"a/#2147483647", path({seg(K::Root, "a"), idx(2147483647)})},
    };
    for (const auto& [text, expected] : cases) {
        // The result is a variant that holds either the path or, on failure, the reason as a
        // string.
        const auto parsed = parseScenePath(text);
        // Has to be an ASSERT: std::get throws if the variant holds the other type. The streamed
        // std::get for the reason is evaluated only on failure, when the variant does hold the
        // string.
        ASSERT_TRUE(std::holds_alternative<ScenePath>(parsed))
            << text << ": " << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<ScenePath>(parsed), expected) << text;
        // Writing the expected path must give the very text that was parsed, so a new row has to
        // use the spelling formatPath() produces.
        EXPECT_EQ(formatPath(expected), text);
    }
}

TEST(ScenePathSyntax, ReportsBadPaths) {
    // The text is cut at slashes before the names are judged, so `~/a` fails for its empty name
    // after ~ and not for the slash. In `@Type.a.b` the first dot ends the class name, which
    // leaves `a.b` as a field name that is not valid. 2147483648 is one past the index limit and
    // gets the same message as text that is no number.
    const std::pair<std::string, std::string> cases[] = {
        {"", "a path starts with a root object name, @Type or ~Name"},
        {"/a", "a path starts with a root object name, @Type or ~Name"},
        {"a//b", "empty name after '/'"},
        {"a/", "empty name after '/'"},
        {"#2", "a path cannot start with a child index #k"},
        {"a/#", "bad child index '#' (expected #k, k a whole number 0 or more)"},
        {"a/#x", "bad child index '#x' (expected #k, k a whole number 0 or more)"},
        {"a/#-1", "bad child index '#-1' (expected #k, k a whole number 0 or more)"},
        {"a/#1x", "bad child index '#1x' (expected #k, k a whole number 0 or more)"},
        {"a/#2147483648", "bad child index '#2147483648' (expected #k, k a whole number 0 or more)"},
        {"@", "bad class name '' after @"},
        {"@1Type", "bad class name '1Type' after @"},
        {"@My Type", "bad class name 'My Type' after @"},
        {"@Type.", "bad field name '' after @Type."},
        {"@Type.a.b", "bad field name 'a.b' after @Type."},
        {"~", "missing object name after ~"},
        {"~/a", "missing object name after ~"},
    };
    for (const auto& [text, reason] : cases) {
        const auto parsed = parseScenePath(text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << text;
        // The reason stands alone, without file, line or step. The script parser puts those in
        // front, as in `call: bad path 'a//b': empty name after '/'`.
        EXPECT_EQ(std::get<std::string>(parsed), reason) << text;
    }
}

TEST(ScenarioFormat, WritesTokensAndValuesAsAScriptWould) {
    // Quotes are added just where the bare text would not read back as the same token: when it is
    // empty, holds a space, a tab or a quote, or starts with '#'. `a#x` stays bare because its '#'
    // is not at the start, and `a\b` because a backslash is an ordinary character outside quotes.
    const std::pair<std::string, std::string> tokens[] = {
        {"abc", "abc"},   {"a b", "\"a b\""},   {"", "\"\""},
        {"#x", "\"#x\""}, {"a#x", "a#x"},       {"say \"hi\"", R"("say \"hi\"")"},
        {"a\\b", "a\\b"}, {"a\tb", "\"a\tb\""},
    };
    for (const auto& [text, written] : tokens) EXPECT_EQ(formatToken(text), written) << text;
    // The second argument asks for quotes even where none are needed. Inside them a backslash
    // starts an escape, so the one in `a\b` must now be doubled.
    EXPECT_EQ(formatToken("a\\b", true), R"("a\\b")");

    EXPECT_EQ(formatValue(std::int32_t{-7}), "-7");
    // The `.0` keeps the type: in a `call` step a plain 2 would be read back as an int argument
    // and not as a float.
    EXPECT_EQ(formatValue(2.0f), "2.0");
    // The nearest float to 0.1 is about 0.100000001. The short form is written because it reads
    // back to the same float.
    EXPECT_EQ(formatValue(0.1f), "0.1");
    // A large value switches to an exponent, which still reads as a float, so it needs no added
    // `.0`.
    EXPECT_EQ(formatValue(1e10f), "1e+10");
    // Without the quotes this string would come back as the number 42.
    EXPECT_EQ(formatValue(std::string("42")), "\"42\"");
    // Each part is padded with zeros to its full width, since the parser refuses `2024-1-01`.
    EXPECT_EQ(formatClock({2024, 3, 5, 7, 8, 9}), "2024-03-05T07:08:09");
    // The literal's kind decides about quotes: a word is written bare, so it reads back as a word
    // and not as a string.
    EXPECT_EQ(formatLiteral(wordLit("Level/Start")), "Level/Start");
    EXPECT_EQ(formatLiteral(strLit("a b")), "\"a b\"");
}

}  // namespace
}  // namespace haulroad::scenario
