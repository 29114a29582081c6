// The window refuses a video driver that shows the player nothing, unless it was asked for by name.
#include "present/DesktopWindow.h"

#include <gtest/gtest.h>

namespace haulroad::present {
namespace {

// Runs pairs of actual and requested driver names through invisibleDriver, where an empty answer
// means the driver is accepted and any other answer is the message. Asking for a different driver
// does not excuse an invisible one, and the request matches whatever its letter case.
TEST(DesktopWindowTest, ADriverThatShowsNothingIsNoDisplay) {
    const struct {
        const char* driver;
        const char* requested;
        bool display;
    } cases[] = {
        {"x11", nullptr, true},      {"wayland", nullptr, true},       {"KMSDRM", nullptr, true},
        {"x11", "offscreen", true},  {"offscreen", nullptr, false},    {"dummy", nullptr, false},
        {"offscreen", "x11", false}, {"offscreen", "offscreen", true}, {"offscreen", "OFFSCREEN", true},
        {"dummy", "dummy", true},    {nullptr, nullptr, false},        {"", nullptr, false},
    };
    for (const auto& c : cases) {
        const std::string why = DesktopWindow::invisibleDriver(c.driver, c.requested);
        // The null checks matter because streaming a null char pointer is undefined.
        EXPECT_EQ(why.empty(), c.display) << (c.driver ? c.driver : "(none)") << " / "
                                          << (c.requested ? c.requested : "(unset)") << ": " << why;
        // Accepted drivers have no message to search.
        if (!c.display) {
            EXPECT_NE(why.find("no display"), std::string::npos) << why;
        }
    }
}

}  // namespace
}  // namespace haulroad::present
