// A recorded session as script steps: runs of frames holding the same axes become one `hold`
// that runs exactly as many frames, quiet runs one `frames`, and what happens between frames
// (clicks, presses) and once (touches, the back action) stays at its frame.
#include "app/SessionRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace haulroad::app {
namespace {
namespace sc = scenario;

RecordedFrame quiet() {
    return {};
}
RecordedFrame holding(std::vector<sc::AxisInput> axes) {
    RecordedFrame f;
    f.axes = std::move(axes);
    return f;
}
// Takes the frame by value, so `with(up, ...)` adds an action to a copy and leaves `up` fit for
// reuse in other cases. The action belongs to the gap before the frame, so its step must come
// ahead of the one that runs the frame.
RecordedFrame with(RecordedFrame f, sc::Action before) {
    f.before.push_back(std::move(before));
    return f;
}
std::vector<RecordedFrame> times(int n, const RecordedFrame& f) {
    return std::vector<RecordedFrame>(static_cast<std::size_t>(n), f);
}
// Lets a case read as runs joined in playing order. The left side is a copy that gets appended to
// and returned, so a chain of `+` keeps the frames in the order written.
std::vector<RecordedFrame> operator+(std::vector<RecordedFrame> a, const std::vector<RecordedFrame>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// `std::get` throws if the path doesn't parse, so a mistyped path in a case fails the test instead
// of giving an empty click.
sc::Click clickOn(const std::string& path) {
    return sc::Click{std::get<sc::ScenePath>(sc::parseScenePath(path))};
}

// Each step ends in a newline, the last one too, so the expected texts also end in one and no
// steps at all give an empty string.
std::string lines(const std::vector<sc::Action>& steps) {
    std::string out;
    for (const sc::Action& a : steps) out += sc::formatStep(a) + "\n";
    return out;
}

// The frames a `hold S` runs, counted as the scenario runner counts them, from game time `start`.
int framesOfHold(float seconds, double start) {
    // The end is exclusive, and the small margin keeps a frame time that rounding left just under
    // the end from counting as one more. From 0, a hold of 0.04 runs the frames at 0, 0.0167 and
    // 0.0333 and stops before 0.05, which makes 3.
    const double end = start + seconds - 1e-9;
    int n = 0;
    for (double t = start; t < end; t += 1.0 / 60) ++n;
    return n;
}

TEST(SessionRecord, AHoldRunsExactlyTheFramesItWasRecordedFor) {
    // The frame time is summed in steps of 1/60, so its rounding error depends on where the hold
    // starts. The same seconds must give the same count from zero, from 205.75 s and from an hour
    // in, for each length up to 1200 frames (20 s).
    for (double start : {0.0, 1.0 / 60 * 12345, 3600.0}) {
        for (int n = 1; n <= 1200; ++n)
            ASSERT_EQ(framesOfHold(holdSecondsFor(n), start), n) << n << " frames from " << start;
    }
    // Written briefly where that is exact.
    EXPECT_EQ(sc::formatStep(sc::HoldAxes{holdSecondsFor(90), {{"Vertical", 1}}}), "hold 1.49 Vertical 1.0");
}

TEST(SessionRecord, FramesBecomeTheShortestStepsThatPlayThemAgain) {
    const RecordedFrame up = holding({{"Vertical", 1}});
    const RecordedFrame upLeft = holding({{"Horizontal", -1}, {"Vertical", 1}});
    RecordedFrame touched;
    // Touch and axis share one frame, and both must come out as steps ahead of the `frames` that
    // plays them.
    touched.touches = {{0, sc::TouchInput::Phase::Began, 100, 200, 0, 0}};
    touched.axes = {{"Mouse X", 0.5f}};
    RecordedFrame back;
    back.back = true;
    struct Case {
        const char* what;
        std::vector<RecordedFrame> frames;
        std::string steps;
    };
    // A lone frame of axes becomes `axis` plus `frames`, and that frame is counted in the `frames`
    // after it: 1 held and 4 quiet give `frames 5`. Two or more frames become a `hold`. A click
    // starts a new hold that includes its own frame, so 1 clicked and 1 plain frame give `hold
    // 0.03`, which is 2 frames.
    const Case cases[] = {
        {"nothing", {}, ""},
        {"quiet frames", times(5, quiet()), "frames 5\n"},
        {"an axis held", times(90, up), "hold 1.49 Vertical 1.0\n"},
        {"an axis for one frame", {up}, "axis Vertical 1.0\nframes 1\n"},
        {"an axis for one frame, then quiet ones", times(1, up) + times(4, quiet()),
         "axis Vertical 1.0\nframes 5\n"},
        {"a change of axes ends a hold", times(3, up) + times(2, upLeft),
         "hold 0.04 Vertical 1.0\nhold 0.03 Horizontal -1.0 Vertical 1.0\n"},
        {"a click splits a hold at its frame",
         times(3, up) + times(1, with(up, clickOn("Canvas/Hud/DriveButton"))) + times(1, up),
         "hold 0.04 Vertical 1.0\nclick Canvas/Hud/DriveButton\nhold 0.03 Vertical 1.0\n"},
        {"a click before the first frame of a hold", times(1, with(up, clickOn("A"))) + times(1, up),
         "click A\nhold 0.03 Vertical 1.0\n"},
        {"a press splits quiet frames",
         times(3, quiet()) + times(1, with(quiet(), sc::Press{"Show Full"})) + times(1, quiet()),
         "frames 3\npress \"Show Full\"\nframes 2\n"},
        {"a touch is its frame's alone", times(2, quiet()) + times(1, touched) + times(2, quiet()),
         "frames 2\ntouch 0 began 100.0 200.0\naxis \"Mouse X\" 0.5\nframes 3\n"},
        {"the back action", times(1, back) + times(1, quiet()), "back\nframes 2\n"},
        {"back while an axis is held",
         times(2, up) +
             times(1,
                   [&] {
                       // Unlike a click, the back action can't open a hold: its frame is written
                       // alone as `axis`, `back` and `frames 1`, and the axes after it start a
                       // fresh hold of 2 frames.
                       RecordedFrame f = up;
                       f.back = true;
                       return f;
                   }()) +
             times(2, up),
         "hold 0.03 Vertical 1.0\naxis Vertical 1.0\nback\nframes 1\nhold 0.03 Vertical 1.0\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(compressFrames(c.frames)), c.steps) << c.what;
}

TEST(SessionRecord, TheWholeRecordReadsBackAsAScript) {
    RecordSetup setup;
    // `gone` is in the store at the start but not in the outcome below, which is what yields
    // `expect pref gone absent`. The quotes in `music` check that escaping survives writing and
    // parsing.
    setup.store = {{"Game_Coins", std::int32_t{250}}, {"music", std::string("on \"loud\"")}, {"gone", 1.5f}};
    setup.clock = {2026, 12, 26, 7, 0, 5};
    setup.network = sc::NetworkMode::Carrier;
    setup.ads = {sc::Ads{sc::AdSdk::First, true}, sc::Ads{sc::AdSdk::Second, false},
                 sc::Ads{sc::AdSdk::Third, true, false, true}};
    // The line break would end the comment that carries the options and leave the rest of the path
    // to be read as a step, so it is written as `?`.
    setup.storage = "/tmp/st\nore";
    setup.settings = "config/settings.toml";
    // The leading quiet frame leaves no step of its own: the expected script goes from `boot`
    // straight to the hold of 30 frames.
    const std::vector<RecordedFrame> frames = times(1, quiet()) + times(30, holding({{"Vertical", 1}}));
    const RecordOutcome outcome{{"level started: summer 1", "coins paid: 300"},
                                {{"Game_Coins", std::int32_t{550}}, {"music", std::string("on \"loud\"")}}};
    const std::string text = writeRecord(setup, frames, &outcome);
    const sc::ParsedScenario parsed = sc::parseScenario(text, "record.scn");
    // The message is evaluated only when the assertion fails, so `errors.front()` isn't reached
    // after a successful parse.
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front().text << "\n" << text;
    std::string steps;
    for (const sc::Step& s : parsed.steps) steps += sc::formatStep(s.action) + "\n";
    EXPECT_EQ(steps,
              "pref Game_Coins int 250\n"
              "pref music string \"on \\\"loud\\\"\"\n"
              "pref gone float 1.5\n"
              "clock 2026-12-26T07:00:05\n"
              "network carrier\n"
              "ads first fill\n"
              "ads second nofill\n"
              "ads third skip\n"
              "boot\n"
              "hold 0.49 Vertical 1.0\n"
              "expect order game \"level started: summer 1\" \"coins paid: 300\"\n"
              "expect pref Game_Coins 550\n"
              "expect pref music \"on \\\"loud\\\"\"\n"
              "expect pref gone absent\n");
    // The options a replay needs are in its first comment, on one line each.
    EXPECT_NE(text.find("# A session of haulroad play"), std::string::npos);
    EXPECT_NE(text.find("--storage /tmp/st?ore --settings config/settings.toml"), std::string::npos);
}

TEST(SessionRecord, WhatAScriptCannotHoldIsLeftOutAndSaid) {
    // Two values can't be written as script strings, one for its line break and one for bytes that
    // aren't valid UTF-8. `Game_Coins` shows that the keys beside them are still written.
    RecordSetup setup;
    setup.store = {{"name", std::string("two\nlines")},
                   {"bytes", std::string("\xff\xfe")},
                   {"Game_Coins", std::int32_t{5}}};
    // The second game line holds a line break, so it is dropped from the order check and counted
    // in a comment, while the first is still expected. `bytes` is missing at the end, yet gets no
    // absent check, since the script never set it.
    const RecordOutcome outcome{{"coins paid: 5", "said \"hi\"\nthen"},
                                {{"Game_Coins", std::int32_t{9}}, {"name", std::string("a\nb")}}};
    const std::string text = writeRecord(setup, times(3, quiet()), &outcome);
    const sc::ParsedScenario parsed = sc::parseScenario(text, "record.scn");
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front().text << "\n" << text;
    EXPECT_EQ(text.find("pref name"), std::string::npos) << text;
    EXPECT_EQ(text.find("pref bytes"), std::string::npos) << text;  // neither set nor checked absent
    EXPECT_NE(text.find("expect order game \"coins paid: 5\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("# 1 game line(s) hold text a script cannot write"), std::string::npos) << text;
    EXPECT_NE(text.find("# the store's key name holds what a script cannot write"), std::string::npos)
        << text;
    EXPECT_NE(text.find("# the store's key bytes holds"), std::string::npos) << text;
    EXPECT_NE(text.find("expect pref Game_Coins 9\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace haulroad::app
