// Checks the layout files that the controls scripts (controls.scn with the mouse, touch.scn with
// fingers, played by haulroad-play under a virtual display) wrote in the current folder: which
// on-screen controls show at each point, which are held, and that they are large enough for a
// thumb and inside the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

using nlohmann::json;

json load(const std::string& shot) {
    std::ifstream f(shot + ".json");
    if (!f) {
        ADD_FAILURE() << shot << ".json was not written";
        return json();
    }
    return json::parse(f, nullptr, false);
}

// A control by what it does: "Vertical+" the throttle, "Horizontal-" steering left.
std::string what(const json& e) {
    return e.at("axis").get<std::string>() + (e.at("value").get<double>() > 0 ? "+" : "-");
}

TEST(WindowControls, ShowWhereTheTruckCanBeDrivenAndHoldWhatIsPressed) {
    const std::set<std::string> all = {"Horizontal-", "Horizontal+", "Vertical-", "Vertical+"};
    const struct {
        const char* shot;
        std::set<std::string> shown, held;
        const char* why;
    } cases[] = {
        {"controls/menu", {}, {}, "the main menu has no pedals"},
        {"controls/waiting", {}, {}, "while Drive shows, the truck cannot be driven yet"},
        {"controls/driving", all, {}, "driving, nothing pressed"},
        {"controls/held", all, {"Vertical+"}, "the mouse holds the throttle"},
        {"controls/stand", {}, {}, "the stand holds the truck"},
        {"controls/slid-off", all, {}, "the mouse slid off the throttle"},
        {"touch/slid-off", all, {}, "the thumb slid off the throttle"},
        {"touch/steering", all, {"Vertical+", "Horizontal+"}, "throttle and steering by two fingers"},
        {"touch/failed", {}, {}, "the level is lost"},
    };
    for (const auto& c : cases) {
        const json doc = load(c.shot);
        if (doc.is_discarded() || doc.is_null()) {
            ADD_FAILURE() << c.shot << ": no layout file";
            continue;
        }
        std::set<std::string> shown, held;
        for (const json& e : doc.at("elements")) {
            if (e.at("kind") != "control") continue;
            EXPECT_EQ(e.at("role"), "control") << c.shot;
            shown.insert(what(e));
            if (e.at("held").get<bool>()) held.insert(what(e));
        }
        EXPECT_EQ(shown, c.shown) << c.shot << ": " << c.why;
        EXPECT_EQ(held, c.held) << c.shot << ": " << c.why;
    }
}

TEST(WindowControls, AreThumbSizedInsideTheWindow) {
    for (const char* shot : {"controls/driving", "touch/steering"}) {
        const json doc = load(shot);
        if (doc.is_discarded() || doc.is_null()) continue;
        const double w = doc.at("size").at(0), h = doc.at("size").at(1);
        for (const json& e : doc.at("elements")) {
            if (e.at("kind") != "control") continue;
            const json& r = e.at("rect");
            const double x = r.at(0), y = r.at(1), rw = r.at(2), rh = r.at(3);
            EXPECT_GE(std::min(rw, rh), 0.15 * std::min(w, h))
                << shot << ": " << e.at("name") << " is too small for a thumb";
            EXPECT_TRUE(x >= 0 && y >= 0 && x + rw <= w && y + rh <= h) << shot << ": " << e.at("name");
            EXPECT_GT(y + rh / 2, h * 0.6)
                << shot << ": " << e.at("name") << " is not in reach of the thumbs";
        }
    }
}

}  // namespace
