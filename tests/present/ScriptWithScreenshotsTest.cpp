// The window's script: screenshot lines taken out, other lines kept where they were.
#include <gtest/gtest.h>

#include "app/Scenario.h"
#include "present/PlayProgram.h"
#include "present/ScriptWithScreenshots.h"

namespace haulroad::present {
namespace {

// Runs short scripts through the split and checks both halves that come out of it.
// splitScreenshots must run first: its scenarioText goes to parseScenario, and the line numbers of
// the parsed steps go to placeScreenshots, which sets afterStep on the taken-out entries in place.
// Scripts with a bad line stop after the split, where the errors list is checked instead. The
// window size check at the end stands apart and shares no state with the rest.
TEST(ScriptWithScreenshotsTest, ScreenshotsFallBetweenTheStepsAroundThem) {
    const std::string text = "boot\nscreenshot a.png\nframes 2\n# note\nscreenshot \"b c.PNG\"\n";
    SplitScript s = splitScreenshots(text, "t.scn");
    ASSERT_TRUE(s.errors.empty());
    const scenario::ParsedScenario parsed = scenario::parseScenario(s.scenarioText, "t.scn");
    ASSERT_TRUE(parsed.ok());
    // Only boot and frames count as steps; the # line yields none, so it must not shift afterStep
    // either.
    ASSERT_EQ(parsed.steps.size(), 2u);
    EXPECT_EQ(parsed.steps[1].line, 3);  // line numbers survive the removal
    std::vector<int> lines{parsed.steps[0].line, parsed.steps[1].line};
    placeScreenshots(s.screenshots, lines);
    ASSERT_EQ(s.screenshots.size(), 2u);
    EXPECT_EQ(s.screenshots[0].path, "a.png");
    EXPECT_EQ(s.screenshots[0].afterStep, 1);
    // Quotes let a name hold a space and are not part of the path; the ending is accepted in upper
    // case and kept as written.
    EXPECT_EQ(s.screenshots[1].path, "b c.PNG");
    EXPECT_EQ(s.screenshots[1].afterStep, 2);
}

TEST(ScriptWithScreenshotsTest, MalformedScreenshotLinesAreNamed) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"screenshot", "t.scn:1: screenshot takes one operand"},
        {"screenshot a.png b.png", "t.scn:1: screenshot takes one operand"},
        {"screenshot shot.jpg", "t.scn:1: screenshot writes PNG files"},
        {"screenshot .png", "t.scn:1: screenshot writes PNG files"},
        {"screenshot ../../escaped.png", "t.scn:1: screenshot: the name leaves the shot folder"},
        {"screenshot shots/../../up.png", "t.scn:1: screenshot: the name leaves the shot folder"},
        {"screenshot /tmp/abs.png", "t.scn:1: screenshot: the name is an absolute path"},
        {"screenshot \"a\tb.png\"", "t.scn:1: screenshot: the name holds a control character"},
    };
    for (const auto& c : cases) {
        SplitScript s = splitScreenshots(c.line, "t.scn");
        ASSERT_EQ(s.errors.size(), 1u) << c.line;
        // rfind with position 0 matches only at the start, so the table holds the beginning of a
        // message and its wording may go on after that.
        EXPECT_EQ(s.errors[0].rfind(c.message, 0), 0u) << s.errors[0];
    }
}

// Mouse and finger steps share one list with the screenshots, so their order relative to each
// other is simply the order in the script.
TEST(ScriptWithScreenshotsTest, InputStepsAreTakenOutInOrderWithTheirTargets) {
    const std::string text =
        "boot\nmouse down Vertical+\nframes 2\nfinger move 3 0.25 1\nscreenshot a.png\nfinger up 3\nmouse "
        "up\n";
    SplitScript s = splitScreenshots(text, "t.scn");
    // The streamed operand is evaluated only when the assertion fails, and then errors has an
    // entry, so indexing it here is sound.
    ASSERT_TRUE(s.errors.empty()) << s.errors[0];
    const scenario::ParsedScenario parsed = scenario::parseScenario(s.scenarioText, "t.scn");
    ASSERT_TRUE(parsed.ok());
    ASSERT_EQ(parsed.steps.size(), 2u) << "only boot and frames are the scenario's";
    placeScreenshots(s.screenshots, {parsed.steps[0].line, parsed.steps[1].line});
    ASSERT_EQ(s.screenshots.size(), 5u);
    // pointer is set for input steps and empty for a screenshot, so it may be dereferenced only
    // where the script has a mouse or finger line.
    const PointerStep& down = *s.screenshots[0].pointer;
    EXPECT_EQ(down.device, PointerStep::Device::Mouse);
    EXPECT_EQ(down.action, PointerStep::Action::Down);
    EXPECT_TRUE(down.onControl);
    // A control target is an axis name with a sign at its end: "Vertical+" becomes the axis
    // "Vertical" with positive true.
    EXPECT_EQ(down.axis, "Vertical");
    EXPECT_TRUE(down.positive);
    EXPECT_EQ(s.screenshots[0].afterStep, 1);
    const PointerStep& move = *s.screenshots[1].pointer;
    EXPECT_EQ(move.device, PointerStep::Device::Finger);
    // In "finger move 3 0.25 1" the first number is the finger's ID and the other two are the
    // place.
    EXPECT_EQ(move.finger, 3);
    EXPECT_FALSE(move.onControl);
    EXPECT_FLOAT_EQ(move.x, 0.25f);
    // A coordinate of exactly 1 is still a place in the window; the malformed cases refuse 1.5 and
    // -0.1.
    EXPECT_FLOAT_EQ(move.y, 1);
    EXPECT_EQ(s.screenshots[1].afterStep, 2);
    EXPECT_FALSE(s.screenshots[2].pointer) << "the screenshot between them";
    EXPECT_EQ(s.screenshots[3].pointer->action, PointerStep::Action::Up);
    // An up for the mouse names no target, and giving it one is an error, so hasTarget tells it
    // apart from down and move.
    EXPECT_FALSE(s.screenshots[4].pointer->hasTarget);
}

// The number of words is judged apart from their values: "0.5" alone is no target, while "0.5 1.5"
// and "nan 0.5" read as a pair and fail on the range.
TEST(ScriptWithScreenshotsTest, MalformedInputStepsAreNamed) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"mouse", "t.scn:1: mouse takes down TARGET"},
        {"mouse press 0.5 0.5", "t.scn:1: 'press' is no mouse action"},
        {"mouse down", "t.scn:1: mouse down: the step needs one target"},
        {"mouse down 0.5", "t.scn:1: mouse down: '0.5' is no target"},
        {"mouse down 0.5 1.5", "t.scn:1: mouse down: '0.5 1.5' is no place in the window"},
        {"mouse move -0.1 0.5", "t.scn:1: mouse move: '-0.1 0.5' is no place in the window"},
        {"mouse down nan 0.5", "t.scn:1: mouse down: 'nan 0.5' is no place in the window"},
        {"mouse down 0.5 0.5 0.5", "t.scn:1: mouse down: the step needs one target"},
        {"mouse up 0.5 0.5", "t.scn:1: mouse takes down TARGET, move TARGET or up (up lifts where it is"},
        {"finger down Vertical+", "t.scn:1: a finger's ID is a whole number"},
        {"finger down -1 Vertical+", "t.scn:1: a finger's ID is a whole number"},
        {"finger down 1x Vertical+", "t.scn:1: a finger's ID is a whole number"},
        {"finger move 2 +", "t.scn:1: finger move: '+' is no target"},
        {"finger up", "t.scn:1: a finger's ID is a whole number"},
    };
    for (const auto& c : cases) {
        SplitScript s = splitScreenshots(c.line, "t.scn");
        // Exactly one error per bad line, so a line that fails one check must not be reported
        // again by a later one.
        ASSERT_EQ(s.errors.size(), 1u) << c.line;
        EXPECT_EQ(s.errors[0].rfind(c.message, 0), 0u) << c.line << ": " << s.errors[0];
    }
}

TEST(ScriptWithScreenshotsTest, WindowSizesAreCheckedBeforeAWindowOpens) {
    const struct {
        const char* text;
        bool ok;
        // Read only when ok is true; the zeros of the refused sizes are fillers.
        int w, h;
    } cases[] = {
        {"1280x720", true, 1280, 720},  {"640x360", true, 640, 360}, {"100x720", false, 0, 0},
        {"1280", false, 0, 0},          {"x720", false, 0, 0},       {"-5x20", false, 0, 0},
        {"99999999999x1", false, 0, 0}, {"1280x720x3", false, 0, 0},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        std::string error;
        // Refusal covers more than bad syntax: 100x720 is well formed but too small, 99999999999
        // does not fit a 32-bit int, and a third part after 1280x720 is not ignored.
        EXPECT_EQ(parseWindowSize(c.text, w, h, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        } else {
            EXPECT_NE(error.find("--size"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace haulroad::present
