// Checks the layout files that the screens script (screens.scn, played by haulroad-play under a
// virtual display at one window size) wrote beside its screenshots in the current folder: what a
// player sees must fit the window, be readable and never stack two buttons on each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Reads the JSON layout of each shot and holds its elements against rules on place, size, text and
// role. load() records a failure and returns null for a file it cannot use; the tests then skip
// that shot and go on with the others. The geometric rules run over this whole list, while the
// later tests have tables of shots with what each must show. Elements are picked by "role", "kind"
// or "name", and "layer" tells which of them lie on top. The tests share no state and load their
// files anew.
const char* const kShots[] = {
    "menu",          "garage", "shop",     "levels", "summer-stand",     "summer-delivery",
    "summer-unload", "paused", "complete", "winter", "winter-speed-off", "failed"};

// A corner and a size, in the units of the document's "size"; the far edges are x + w and y + h.
struct Rect {
    double x, y, w, h;
};

// The array's order is x, y, width, height. A missing entry throws, which fails the running test.
Rect rectOf(const json& e) {
    const json& r = e.at("rect");
    return {r.at(0).get<double>(), r.at(1).get<double>(), r.at(2).get<double>(), r.at(3).get<double>()};
}

// The area two rects share, 0 when they are apart or only touch. {0, 0, 10, 10} and {8, 6, 10, 10}
// share 2 by 4, so 8. Both sides are checked for sign because rects apart in both directions would
// give two negatives and a positive product.
double overlap(const Rect& a, const Rect& b) {
    const double w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const double h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// A missing key reads as an empty string, so building a failure message does not throw over it.
std::string describe(const json& e) {
    return e.value("name", "") + " (" + e.value("kind", "") + " \"" + e.value("text", "") + "\")";
}

json load(const std::string& shot) {
    std::ifstream f(shot + ".json");
    if (!f) {
        ADD_FAILURE() << shot << ".json was not written beside " << shot << ".png";
        return json();
    }
    try {
        return json::parse(f);
    } catch (const std::exception& e) {
        // A file that is cut short or is not JSON is reported with the parser's message and then
        // handled like a missing one.
        ADD_FAILURE() << shot << ".json: " << e.what();
        return json();
    }
}

// Copies of the elements with this role, in file order. An element's role may be something other
// than a string, so its type is checked before it is read.
std::vector<json> withRole(const json& doc, const std::string& role) {
    std::vector<json> out;
    for (const json& e : doc.at("elements")) {
        if (e.at("role").is_string() && e.at("role").get<std::string>() == role) out.push_back(e);
    }
    return out;
}

// Searches anywhere in the text, so a pattern needs ^ and $ to match the whole of it. A null kind
// looks at elements of every kind.
bool anyText(const json& doc, const std::regex& pattern, const char* kind = nullptr) {
    for (const json& e : doc.at("elements")) {
        if (kind && e.at("kind") != kind) continue;
        if (std::regex_search(e.at("text").get<std::string>(), pattern)) return true;
    }
    return false;
}

TEST(WindowLayout, EveryElementFitsTheWindowAndEveryTextIsReadable) {
    for (const char* shot : kShots) {
        const json doc = load(shot);
        if (doc.is_null()) continue;
        const double w = doc.at("size").at(0), h = doc.at("size").at(1);
        EXPECT_TRUE(doc.at("unplaced").empty())
            << shot << ": widgets with no rect: " << doc.at("unplaced").dump();
        for (const json& e : doc.at("elements")) {
            const Rect r = rectOf(e);
            // One unit of slack on each side absorbs rounding.
            EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.w <= w + 1 && r.y + r.h <= h + 1)
                << shot << ": " << describe(e) << " leaves the " << w << "x" << h << " window at [" << r.x
                << ", " << r.y << ", " << r.w << ", " << r.h << "]";
            if (!e.at("text").get<std::string>().empty()) {
                // Text must be at least a fortieth of the window's height, with half a pixel
                // allowed: in a window 720 high the limit is 18, and 17.5 still passes.
                EXPECT_GE(e.at("fontPx").get<double>() + 0.5, 0.025 * h)
                    << shot << ": " << describe(e) << " is drawn " << e.at("fontPx") << " px high";
            }
        }
    }
}

TEST(WindowLayout, NoTwoButtonsOfTheTopLayerOverlap) {
    for (const char* shot : kShots) {
        const json doc = load(shot);
        if (doc.is_null()) continue;
        // Buttons under an open dialog may lie behind its buttons, so only those on the highest
        // layer found in the shot are compared.
        int top = 0;
        for (const json& e : doc.at("elements")) top = std::max(top, e.at("layer").get<int>());
        std::vector<json> live;
        for (const json& e : doc.at("elements")) {
            if (e.at("interactable").get<bool>() && e.at("layer").get<int>() == top) live.push_back(e);
        }
        // Without this, a shot with no live button would pass the pair check with nothing
        // compared.
        EXPECT_FALSE(live.empty()) << shot << ": nothing on the top layer takes a press";
        for (std::size_t i = 0; i < live.size(); ++i) {
            for (std::size_t k = i + 1; k < live.size(); ++k) {
                // Less than one square unit is let through, so buttons may share an edge or a
                // sliver left by rounding.
                EXPECT_LT(overlap(rectOf(live[i]), rectOf(live[k])), 1.0)
                    << shot << ": " << describe(live[i]) << " overlaps " << describe(live[k]);
            }
        }
    }
}

// What a text covers once it is broken into lines at its size: the lines must stay in its box,
// and no two things the player reads or presses on the top layer may lie over each other (a
// button's own caption and icons apart).
Rect textRectOf(const json& e) {
    // Throws when the element has no "textRect", so callers check for it first.
    const json& r = e.at("textRect");
    return {r.at(0).get<double>(), r.at(1).get<double>(), r.at(2).get<double>(), r.at(3).get<double>()};
}

// A text is where its lines are drawn; a button, a pointer, a bar or a control is its whole rect.
Rect drawnRect(const json& e) {
    // A button can have a "textRect" for its caption, yet it takes presses over its whole area, so
    // only the kind "text" is narrowed to its lines.
    return e.at("kind") == "text" && e.contains("textRect") ? textRectOf(e) : rectOf(e);
}

// Whether inner is a descendant of outer by its path. The slash matters: "Canvas/Play/Icon" is
// within "Canvas/Play", but "Canvas/PlayIcon" is not. A name is not within itself, and the size
// check keeps the index in range.
bool within(const std::string& inner, const std::string& outer) {
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
           inner[outer.size()] == '/';
}

TEST(WindowLayout, EveryTextFitsItsBoxAndNothingReadOrPressedLiesOverAnother) {
    for (const char* shot : kShots) {
        const json doc = load(shot);
        if (doc.is_null()) continue;
        int top = 0;
        for (const json& e : doc.at("elements")) top = std::max(top, e.at("layer").get<int>());
        std::vector<json> seen;
        for (const json& e : doc.at("elements")) {
            if (e.contains("textRect")) {
                const Rect box = rectOf(e), t = textRectOf(e);
                // Checked on every layer, unlike the overlap rule below, with 1.5 units of slack
                // on each side.
                EXPECT_TRUE(t.y >= box.y - 1.5 && t.y + t.h <= box.y + box.h + 1.5 && t.x >= box.x - 1.5 &&
                            t.x + t.w <= box.x + box.w + 1.5)
                    << shot << ": " << describe(e) << " takes " << e.at("lines").size() << " lines of "
                    << e.at("fontPx") << " px, more than its box of " << box.w << "x" << box.h;
            }
            const std::string kind = e.at("kind");
            // Pointers and bars tell the player something without any text, so they count as read.
            const bool read = !e.at("text").get<std::string>().empty() || kind == "pointer" || kind == "bar";
            if (e.at("layer").get<int>() == top && (read || kind == "button" || kind == "control"))
                seen.push_back(e);
        }
        // What a button holds (a lock, an icon, a label) lies on it, never over its caption.
        for (const json& button : doc.at("elements")) {
            if (button.at("kind") != "button" || !button.contains("textRect")) continue;
            for (const json& part : doc.at("elements")) {
                // Only descendants of this button are held against its caption; the pair loop
                // below leaves exactly those pairs out.
                if (!within(part.at("name").get<std::string>(), button.at("name").get<std::string>()))
                    continue;
                EXPECT_LT(overlap(textRectOf(button), drawnRect(part)), 2.0)
                    << shot << ": " << describe(part) << " lies over the caption of " << describe(button);
            }
        }
        for (std::size_t i = 0; i < seen.size(); ++i) {
            for (std::size_t k = i + 1; k < seen.size(); ++k) {
                const std::string a = seen[i].at("name"), b = seen[k].at("name");
                // A parent and its child overlap by design, and elements of the same name are
                // taken as one thing.
                if (a == b || within(a, b) || within(b, a)) continue;
                EXPECT_LT(overlap(drawnRect(seen[i]), drawnRect(seen[k])), 2.0)
                    << shot << ": " << describe(seen[i]) << " lies over " << describe(seen[k]);
            }
        }
    }
}

TEST(WindowLayout, NoObjectNameOrPlaceholderIsShown) {
    // Matches a pair of square brackets with anything or nothing between them, such as "[name]" or
    // "[]".
    const std::regex placeholder(R"(\[[^\]]*\])");
    for (const char* shot : kShots) {
        const json doc = load(shot);
        if (doc.is_null()) continue;
        for (const json& e : doc.at("elements")) {
            const std::string text = e.at("text"), name = e.at("name");
            // The part after the last slash: "Canvas/PausePannel/ResumeButton" gives
            // "ResumeButton". Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so
            // the whole name is taken.
            const std::string last = name.substr(name.find_last_of('/') + 1);
            EXPECT_FALSE(!text.empty() && text == last)
                << shot << ": " << describe(e) << " shows its own name";
            EXPECT_FALSE(std::regex_search(text, placeholder)) << shot << ": " << describe(e);
            if (e.at("kind") == "button" && text.empty() && e.at("texture") == "") {
                // A button without a caption must show a label or an icon of its own inside it.
                const Rect b = rectOf(e);
                bool labelled = false;
                for (const json& o : doc.at("elements")) {
                    const Rect r = rectOf(o);
                    const bool inside = r.x >= b.x - 1 && r.y >= b.y - 1 && r.x + r.w <= b.x + b.w + 1 &&
                                        r.y + r.h <= b.y + b.h + 1;
                    // Found by position, not by path: another element with a text or a texture
                    // counts if it lies within the button's rect. Both loops walk the same array,
                    // so comparing addresses is enough to leave the button itself out.
                    labelled =
                        labelled || (&o != &e && inside && (o.at("text") != "" || o.at("texture") != ""));
                }
                EXPECT_TRUE(labelled) << shot << ": " << describe(e) << " is a button without a label";
            }
        }
    }
}

TEST(WindowLayout, DialogsOpenCentredOverADimmedWindow) {
    int dialogs = 0;
    for (const char* shot : {"shop", "complete", "failed"}) {
        const json doc = load(shot);
        if (doc.is_null()) continue;
        const double w = doc.at("size").at(0), h = doc.at("size").at(1);
        const auto open = withRole(doc, "dialog");
        ASSERT_FALSE(open.empty()) << shot << ": no dialog is open";
        // With several dialogs open, the last one in the file is judged.
        const json& d = open.back();
        const Rect r = rectOf(d);
        // The centre may be off by 3% of the width and 6% of the height: 38.4 and 43.2 in a window
        // of 1280x720.
        EXPECT_NEAR(r.x + r.w / 2, w / 2, w * 0.03) << shot << ": " << describe(d) << " is not centred";
        EXPECT_NEAR(r.y + r.h / 2, h / 2, h * 0.06) << shot << ": " << describe(d) << " is not centred";
        bool dimmed = false;
        for (const json& e : withRole(doc, "dim")) {
            const Rect m = rectOf(e);
            // The dimming must be on the dialog's own layer and span the window to within one
            // unit; one that belongs to another layer does not count.
            dimmed = dimmed || (e.at("layer") == d.at("layer") && m.w >= w - 1 && m.h >= h - 1);
        }
        EXPECT_TRUE(dimmed) << shot << ": the window under " << describe(d) << " is not dimmed";
        ++dialogs;
    }
    // A shot skipped for want of its file is missing from this count too.
    EXPECT_EQ(dialogs, 3);
}

TEST(WindowLayout, EachScreenSaysWhatItIs) {
    const struct {
        const char* shot;
        const char* pattern;
        const char* why;
    } cases[] = {
        {"menu", "^Play$", "the main menu's play button"},
        {"garage", "Drive this truck|Buy for [0-9,]+ coins", "the garage's main action"},
        {"shop", "Yes, buy it", "the purchase question's answer"},
        {"levels", "^1$", "the first level's tile"},
        {"complete", "collect .*coins", "a clearly labelled reward button"},
        {"failed", "Try again", "a way back into the level"},
    };
    for (const auto& c : cases) {
        const json doc = load(c.shot);
        if (doc.is_null()) continue;
        // Case is ignored and only buttons are searched, so the same words in a plain text do not
        // pass. "Buy for [0-9,]+ coins" accepts "Buy for 1,200 coins", and "^1$" does not accept
        // "10".
        EXPECT_TRUE(anyText(doc, std::regex(c.pattern, std::regex::icase), "button"))
            << c.shot << ": " << c.why;
    }
    const json menu = load("menu");
    if (!menu.is_null()) {
        bool coinIcon = false;
        for (const json& e : menu.at("elements")) coinIcon = coinIcon || e.at("texture") == "coin";
        EXPECT_TRUE(coinIcon) << "the balance has no coin beside it";
        EXPECT_EQ(withRole(menu, "balance").size(), 1u);
    }
}

// What the HUD shows comes from the state of the level: the objective while it is played, a
// stand's progress while it works, why a level failed, and nothing of the objective after.
TEST(WindowLayout, TheHudFollowsTheLevel) {
    // A shot may have several rows, one for each role. The file is loaded again for each row, so a
    // missing one is reported once per row.
    const struct {
        const char* shot;
        const char* role;
        std::size_t count;
        const char* why;
    } cases[] = {
        {"summer-stand", "progress", 1, "the stand's progress bar while it loads"},
        {"winter", "pointer", 1, "the pointer to the next point"},
        {"winter", "balance", 1, "the balance in the level"},
        {"complete", "objective", 0, "the objective after a win"},
        {"failed", "objective", 0, "the objective after a failure"},
        {"complete", "progress", 0, "a progress bar after a win"},
        {"summer-delivery", "objective", 1, "the hint on the way to the delivery"},
        {"summer-unload", "progress", 1, "the stand's progress bar while it unloads"},
        {"summer-unload", "objective", 0, "a hint to drive on while the stand holds the truck"},
        {"winter", "speed", 1, "the speedometer while the truck is driven"},
        {"winter-speed-off", "speed", 0, "the speedometer after the Speed button switched it off"},
        {"summer-unload", "speed", 0, "the speedometer while a stand holds the truck"},
    };
    for (const auto& c : cases) {
        const json doc = load(c.shot);
        if (doc.is_null()) continue;
        // The count is exact: 0 means the role must be absent, and 1 also rules out a second copy.
        EXPECT_EQ(withRole(doc, c.role).size(), c.count) << c.shot << ": " << c.why;
    }
    const json stand = load("summer-stand");
    if (!stand.is_null()) {
        for (const json& bar : withRole(stand, "progress")) {
            EXPECT_EQ(bar.at("kind"), "bar");
            // Strictly between the two limits, so a bar stuck at empty or at full fails.
            EXPECT_GT(bar.at("value").get<double>(), 0.05) << "three seconds into the loading";
            EXPECT_LT(bar.at("value").get<double>(), 0.95);
        }
    }
    const json winter = load("winter");
    if (!winter.is_null()) {
        EXPECT_TRUE(anyText(winter, std::regex("pick-up"), "text"))
            << "no objective line on the way to the pick-up";
        // No kind is given here, so the distance may be the text of any element; "120 m" matches,
        // "120 km" does not.
        EXPECT_TRUE(anyText(winter, std::regex(R"(^\d+ m$)"))) << "the pointer gives no distance";
        for (const json& meter : withRole(winter, "speed")) {
            std::smatch m;
            // Kept in a named string because the match m points into it when m[1] is read. The
            // ASSERT stops the test before a failed match is used.
            const std::string text = meter.at("text");
            ASSERT_TRUE(std::regex_match(text, m, std::regex(R"(^(\d+) km/h$)"))) << text;
            // "0 km/h" has the right form but fails here, since the truck should be moving by
            // then.
            EXPECT_GT(std::stoi(m[1]), 0) << "a second on the throttle and the speedometer reads " << text;
        }
    }
    const json failed = load("failed");
    if (!failed.is_null()) {
        EXPECT_TRUE(anyText(failed, std::regex("water"), "text")) << "the failed panel does not say why";
        // The layout's own list of problems must be empty as well, and its content is printed if
        // it is not.
        EXPECT_TRUE(failed.at("problems").empty()) << failed.at("problems").dump();
    }
}

// The pause panel has one button the gamepad's pause button resumes with, and it takes presses on
// the top layer; the HUD's pause button under the panel takes none.
TEST(WindowLayout, ThePausePanelResumesByItsRole) {
    const json doc = load("paused");
    if (doc.is_null()) return;
    // Stays -1 if no element has the panel's name, so the check below fails both for a missing
    // panel and for one on the base layer 0.
    int top = -1;  // the pause panel's layer
    for (const json& e : doc.at("elements")) {
        if (e.at("name") == "Canvas/PausePannel") top = e.at("layer").get<int>();
    }
    ASSERT_GT(top, 0) << "the pause panel is not drawn as a dialog";
    const std::vector<json> resume = withRole(doc, "resume");
    // An ASSERT, because resume[0] is read next and would be out of range on an empty list.
    ASSERT_EQ(resume.size(), 1u) << "one resume button on the pause panel";
    EXPECT_EQ(resume[0].at("name"), "Canvas/PausePannel/ResumeButton");
    EXPECT_TRUE(resume[0].at("interactable").get<bool>());
    EXPECT_EQ(resume[0].at("layer").get<int>(), top);
    // Passes when there is no such button at all; one that is there must lie on a lower layer than
    // the panel.
    for (const json& p : withRole(doc, "pause"))
        EXPECT_LT(p.at("layer").get<int>(), top) << "the HUD's pause button is under the panel";
}

// The on-screen pedals and steering show in a level while the truck can be driven, nowhere else;
// the rules above (inside the window, no overlap with a button) hold for them at every size.
TEST(WindowLayout, TheOnScreenControlsShowOnlyWhileTheTruckCanBeDriven) {
    // The count is 0 or 4, four being both directions of steering and of throttle, as
    // ControlsChecksTest.cpp names them.
    const struct {
        const char* shot;
        std::size_t count;
    } cases[] = {
        {"menu", 0},         {"garage", 0},          {"shop", 0},          {"levels", 0},
        {"summer-stand", 0}, {"summer-delivery", 4}, {"summer-unload", 0}, {"complete", 0},
        {"winter", 4},       {"failed", 0},
    };
    for (const auto& c : cases) {
        const json doc = load(c.shot);
        if (doc.is_null()) continue;
        std::size_t controls = 0;
        for (const json& e : doc.at("elements")) {
            if (e.at("kind") != "control") continue;
            ++controls;
            // A control that is drawn must also take presses; one that is shown but dead fails
            // even if the count is right.
            EXPECT_TRUE(e.at("interactable").get<bool>()) << c.shot << ": " << describe(e);
        }
        EXPECT_EQ(controls, c.count) << c.shot;
    }
}

TEST(WindowLayout, TheCountdownIsOneLineInOneElement) {
    const json doc = load("winter");
    if (doc.is_null()) return;
    const auto countdown = withRole(doc, "countdown");
    ASSERT_EQ(countdown.size(), 1u);
    const std::string text = countdown[0].at("text");
    // The whole text must match: "1:05" passes, while "1:5", "65" or a time with a line break in
    // it fails.
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d+:\d\d)"))) << text;
    const Rect r = rectOf(countdown[0]);
    EXPECT_GT(r.w, r.h) << "the countdown's box is a column, not a line";
    // A higher floor than the one for ordinary text: 28.8 against 18 in a window 720 high.
    EXPECT_GE(countdown[0].at("fontPx").get<double>(), 0.04 * doc.at("size").at(1).get<double>())
        << "the countdown is not prominent";
}

}  // namespace
