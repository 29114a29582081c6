// The browser's Gamepad API readings into the game's pads: the standard layout's sticks, triggers
// and buttons, a press told once however long it is held, other layouts left alone (said once),
// pads that go missing let go.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "present/BrowserGamepads.h"

namespace haulroad::present {
namespace {

// An axis that the pads did not add is created by the lookup as 0, so a missing axis and one at
// rest read the same.
float axisOf(const GamepadInput& pads, const char* name) {
    std::map<std::string, float, std::less<>> axes;
    pads.addAxes(axes);
    return axes[name];
}

// One pad's state as the API reports it, in the standard layout unless told otherwise.
struct Pad {
    // The defaults describe a connected pad at rest, with the standard layout's 4 axes and 17
    // buttons. The values are the analogue readings and pressed the on/off ones; they are set
    // apart, so a test can move a trigger without pressing it.
    int index = 0;
    std::vector<double> axes = std::vector<double>(4, 0.0);
    std::vector<double> values = std::vector<double>(17, 0.0);
    std::vector<int> pressed = std::vector<int>(17, 0);
    std::string mapping = "standard";
    bool connected = true;

    BrowserGamepads::Reading reading() const { return {index, connected, mapping, axes, values, pressed}; }
};

// Plays one frame of the browser: the list holds the pads it reports, so a pad left out counts as
// missing. The result is what sample had to say about pads it doesn't read.
std::vector<std::string> feed(BrowserGamepads& browser, GamepadInput& pads, const std::vector<Pad>& frame) {
    std::vector<BrowserGamepads::Reading> readings;
    for (const Pad& p : frame) readings.push_back(p.reading());
    return browser.sample(readings, pads);
}

TEST(BrowserGamepadsTest, TheStandardLayoutFeedsTheDrivingAxes) {
    // The trigger cases set an analogue value and the d-pad cases a press, so the table also fixes
    // which of the two readings each control is taken from.
    const struct {
        const char* what;
        std::vector<std::pair<std::size_t, double>> axes, values;
        std::vector<std::size_t> pressed;
        float vertical, horizontal;
    } cases[] = {
        {"nothing", {}, {}, {}, 0, 0},
        {"right trigger (button 7): throttle", {}, {{7, 1.0}}, {}, 1, 0},
        {"left trigger (button 6): brake", {}, {{6, 1.0}}, {}, -1, 0},
        {"left stick right (axis 0)", {{0, 1.0}}, {}, {}, 0, 1},
        {"left stick up (axis 1) steers nothing", {{1, -1.0}}, {}, {}, 0, 0},
        {"d-pad left (button 14)", {}, {}, {14}, 0, -1},
        {"d-pad right (button 15)", {}, {}, {15}, 0, 1},
    };
    for (const auto& c : cases) {
        // Both objects are new for each case, so no stick or button carries over from the one
        // before.
        BrowserGamepads browser;
        GamepadInput pads;
        Pad p;
        for (auto [i, v] : c.axes) p.axes[i] = v;
        for (auto [i, v] : c.values) p.values[i] = v;
        for (std::size_t i : c.pressed) p.pressed[i] = 1;
        EXPECT_TRUE(feed(browser, pads, {p}).empty()) << c.what;
        EXPECT_EQ(pads.connectedCount(), 1) << c.what;
        EXPECT_FLOAT_EQ(axisOf(pads, "Vertical"), c.vertical) << c.what;
        EXPECT_FLOAT_EQ(axisOf(pads, "Horizontal"), c.horizontal) << c.what;
    }
}

TEST(BrowserGamepadsTest, AHeldButtonPressesOnceAndAgainOnlyAfterItIsLetGo) {
    BrowserGamepads browser;
    GamepadInput pads;
    Pad p;
    std::vector<bool> drives, pauses;
    // Button 0 is held for three frames, let go for two and pressed again, so drive is told in the
    // first and last frames. Button 9 goes down in the third and is still held in the fourth,
    // which must not tell pause again.
    const std::vector<std::vector<std::size_t>> frames = {{0}, {0}, {0, 9}, {9}, {}, {0}};
    for (const auto& held : frames) {
        // The same pad serves for all the frames, so the buttons of the last one are cleared
        // before this frame's are set.
        p.pressed.assign(17, 0);
        for (std::size_t b : held) p.pressed[b] = 1;
        feed(browser, pads, {p});
        // Taken after every frame, so that each entry in the two lists belongs to one frame.
        const GamepadInput::Presses presses = pads.takePresses();
        drives.push_back(presses.drive);
        pauses.push_back(presses.pause);
    }
    EXPECT_EQ(drives, (std::vector<bool>{true, false, false, false, false, true}));   // A is button 0
    EXPECT_EQ(pauses, (std::vector<bool>{false, false, true, false, false, false}));  // Start is 9
}

TEST(BrowserGamepadsTest, AnotherLayoutIsNotReadAndSaidOncePerPlugging) {
    BrowserGamepads browser;
    GamepadInput pads;
    Pad odd;
    odd.mapping = "";
    // A full throttle in the standard layout. If the pad were read in spite of its mapping,
    // Vertical would be 1 below instead of 0.
    odd.values[7] = 1.0;
    const std::vector<std::string> first = feed(browser, pads, {odd});
    // An assert, because the next line reads the first message.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NE(first[0].find("gamepad 0"), std::string::npos) << first[0];
    EXPECT_TRUE(feed(browser, pads, {odd}).empty()) << "said once";
    EXPECT_EQ(pads.connectedCount(), 0);
    EXPECT_FLOAT_EQ(axisOf(pads, "Vertical"), 0);
    // A frame without the pad makes the browser side forget that it has spoken about it, so the
    // next sight of it counts as a new plugging.
    feed(browser, pads, {});  // unplugged
    EXPECT_EQ(feed(browser, pads, {odd}).size(), 1u) << "plugged in again: said again";
}

TEST(BrowserGamepadsTest, APadThatGoesMissingOrDisconnectedLetsGo) {
    // A pad can go in two ways: it drops out of the list, or it stays there marked as not
    // connected. Both must end the same.
    for (const bool reportedGone : {false, true}) {
        BrowserGamepads browser;
        GamepadInput pads;
        Pad a, b;
        // The index leaves a gap, and in the next frame this pad is first in the list. It must be
        // known by its index, not by its place, to keep steering.
        b.index = 3;
        a.values[7] = 1.0;
        b.axes[0] = -1.0;
        feed(browser, pads, {a, b});
        EXPECT_EQ(pads.connectedCount(), 2);
        EXPECT_FLOAT_EQ(axisOf(pads, "Vertical"), 1);
        EXPECT_FLOAT_EQ(axisOf(pads, "Horizontal"), -1);
        std::vector<Pad> next = {b};
        if (reportedGone) {
            // The pad still reports its trigger fully pulled, so the throttle falls to 0 only if
            // the readings of a disconnected pad are ignored.
            a.connected = false;
            next.push_back(a);
        }
        feed(browser, pads, next);
        EXPECT_EQ(pads.connectedCount(), 1) << (reportedGone ? "reported disconnected" : "missing");
        EXPECT_FLOAT_EQ(axisOf(pads, "Vertical"), 0) << "the gone pad's trigger let go";
        EXPECT_FLOAT_EQ(axisOf(pads, "Horizontal"), -1) << "the other pad still steers";
    }
}

TEST(BrowserGamepadsTest, ShortListsFromTheBrowserReadAsRest) {
    BrowserGamepads browser;
    GamepadInput pads;
    Pad p;
    // The one axis given must still count, while the entries that are missing must read as rest
    // and not be fetched past the end of the lists.
    p.axes = {1.0};  // one axis only
    p.values = {};
    p.pressed = {};
    feed(browser, pads, {p});
    EXPECT_FLOAT_EQ(axisOf(pads, "Horizontal"), 1);
    EXPECT_FLOAT_EQ(axisOf(pads, "Vertical"), 0);
    EXPECT_FALSE(pads.takePresses().drive);
}

}  // namespace
}  // namespace haulroad::present
