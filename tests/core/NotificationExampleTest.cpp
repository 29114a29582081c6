// The daily rollover: which starts are a new day (the next day, month and year, saves from before
// the full date was kept, never an earlier date), the reminder it schedules, and a grant with no
// menu to show it.
#include "core/NotificationExample.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>

#include "CoreFixture.h"
#include "core/DailyRewardDisplay.h"
#include "core/PrefsKeys.h"
#include "platform/engine/UiButton.h"
#include "platform/engine/UiImage.h"

namespace haulroad {
namespace {

/// The reward widgets of a menu, as the rollover sees them.
class RewardWidgets : public Behaviour, public DailyRewardDisplay {
  public:
    static constexpr const char* kTypeName = "RewardWidgets";
    static void describe(TypeBuilder<RewardWidgets>&) {}
    UiButton* dailyRewardButton() const override { return button; }
    UiImage* dailyRewardBg() const override { return bg; }
    UiButton* button = nullptr;
    UiImage* bg = nullptr;
};

struct Date {
    int year, month, day;
};

class DailyRolloverTest : public test::CoreTest {
  protected:
    /// Sets the device clock to 09:00 local time on `d`.
    void today(Date d) {
        std::tm t{};
        t.tm_year = d.year - 1900;
        t.tm_mon = d.month - 1;
        t.tm_mday = d.day;
        t.tm_hour = 9;
        t.tm_isdst = -1;
        services.device.setClock(std::mktime(&t));
    }
    /// A menu's reward widgets, both off.
    RewardWidgets& menu() {
        SceneObject& o = engine.createObject("Menu");
        auto& w = *o.addComponent<RewardWidgets>();
        w.button = o.addComponent<UiButton>();
        w.button->interactable = false;
        w.bg = o.addComponent<UiImage>();
        w.bg->setEnabled(false);
        return w;
    }
    NotificationExample& rollover() {
        return *engine.createObject("DailyRollover").addComponent<NotificationExample>();
    }
    std::size_t reminders() const { return services.notifications.scheduled().size(); }
};

TEST_F(DailyRolloverTest, ANewLocalDateOffersTheRewardAgain) {
    struct Case {
        const char* what;
        std::optional<std::int32_t> currentdate, rolloverDate;
        std::optional<std::string> reward;
        Date now;
        bool granted;
        std::int32_t dayAfter, dateAfter;
        std::string rewardAfter;
    };
    const Case cases[] = {
        {"first run", {}, {}, {}, {2024, 6, 5}, true, 5, 20240605, "true"},
        {"same day, taken", 5, 20240605, "false", {2024, 6, 5}, false, 5, 20240605, "false"},
        {"same day, state lost", 5, 20240605, {}, {2024, 6, 5}, false, 5, 20240605, "true"},
        {"next day", 5, 20240605, "false", {2024, 6, 6}, true, 6, 20240606, "true"},
        {"same day of the next month", 5, 20240605, "false", {2024, 7, 5}, true, 5, 20240705, "true"},
        {"same day of the next year", 5, 20240605, "false", {2025, 6, 5}, true, 5, 20250605, "true"},
        {"new year's day", 31, 20241231, "false", {2025, 1, 1}, true, 1, 20250101, "true"},
        {"older save, same day of the month", 5, {}, "false", {2024, 7, 5}, false, 5, 20240705, "false"},
        {"older save, another day", 5, {}, "false", {2024, 7, 6}, true, 6, 20240706, "true"},
        // Only a later date is a new day: winding the clock back offers nothing, and a stored date
        // ahead of the clock is kept until the clock passes it.
        {"clock wound back a day", 6, 20240606, "false", {2024, 6, 5}, false, 6, 20240606, "false"},
        {"clock wound back a year", 5, 20250605, "false", {2024, 6, 5}, false, 5, 20250605, "false"},
        {"stored date ahead, same day of the month",
         5,
         20240705,
         "false",
         {2024, 6, 5},
         false,
         5,
         20240705,
         "false"},
        {"clock passes a stored date ahead", 5, 20240705, "false", {2024, 7, 6}, true, 6, 20240706, "true"},
        {"stored date is no date", 5, 20241340, "false", {2024, 6, 5}, true, 5, 20240605, "true"},
        {"stored date below zero", 5, -20240605, "false", {2024, 6, 5}, true, 5, 20240605, "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs().deleteAll();
        engine.journal().clear();
        if (c.currentdate) PrefsKeys::currentdate.write(prefs(), *c.currentdate);
        if (c.rolloverDate) PrefsKeys::RolloverDate.write(prefs(), *c.rolloverDate);
        if (c.reward) PrefsKeys::DailyReward.write(prefs(), *c.reward);
        PrefsKeys::toggle.write(prefs(), 7);
        today(c.now);
        RewardWidgets& widgets = menu();
        NotificationExample& r = rollover();
        const std::size_t before = reminders();
        const std::int64_t commits = prefs().commits();
        engine.runFrame();
        EXPECT_EQ(prefs().commits() - commits, 1) << "the rollover's writes are one commit";
        EXPECT_EQ(reminders() - before, c.granted ? 1u : 0u);
        EXPECT_EQ(widgets.button->interactable, c.granted);
        EXPECT_EQ(widgets.bg->enabled(), c.granted);
        EXPECT_EQ(PrefsKeys::DailyReward.read(prefs()), c.rewardAfter);
        EXPECT_EQ(PrefsKeys::currentdate.read(prefs()), c.dayAfter);
        EXPECT_EQ(PrefsKeys::RolloverDate.read(prefs()), c.dateAfter);
        EXPECT_EQ(PrefsKeys::toggle.read(prefs()), 0);
        r.object().destroyNow();
        widgets.object().destroyNow();
    }
}

// The reminder: 12 hours on, titled with the app's display name, the star in red 0, green 0.6,
// blue 1; a second grant adds a reminder and cancels none.
TEST_F(DailyRolloverTest, TheGrantSchedulesTheReminderAndKeepsEarlierOnes) {
    services.settings.displayName = "Truck Days";
    menu();
    NotificationExample& r = rollover();
    engine.runFrame();
    r.ScheduleNormal();
    const auto& all = services.notifications.scheduled();
    ASSERT_EQ(all.size(), 2u);
    for (const ScheduledNotification& n : all) {
        EXPECT_DOUBLE_EQ(n.delaySeconds, 12 * 3600.0);
        EXPECT_EQ(n.title, "Truck Days");
        EXPECT_EQ(n.message, "Your daily reward are ready");
        EXPECT_EQ(n.smallIcon, NotificationIcon::Star);
        EXPECT_FLOAT_EQ(n.smallIconColour.r, 0.0f);
        EXPECT_FLOAT_EQ(n.smallIconColour.g, 0.6f);
        EXPECT_FLOAT_EQ(n.smallIconColour.b, 1.0f);
        EXPECT_FLOAT_EQ(n.smallIconColour.a, 1.0f);
        EXPECT_TRUE(n.appIconAsLargeIcon);
    }
    EXPECT_EQ(NotificationExample::instance.get(), &r);
    r.setplayer(3);
    EXPECT_EQ(PrefsKeys::toggle.read(prefs()), 3);
}

// No menu in the scene, or one without its widgets: the reward is still offered and the reminder
// still scheduled; what is missing is logged.
TEST_F(DailyRolloverTest, AGrantWithoutAMenuStillOffersTheReward) {
    NotificationExample& r = rollover();
    engine.runFrame();
    EXPECT_EQ(PrefsKeys::DailyReward.read(prefs()), "true");
    EXPECT_EQ(reminders(), 1u);
    EXPECT_TRUE(
        logged("NotificationExample on 'DailyRollover': the MainMenuController is missing; enabling "
               "the daily reward button skipped."));

    engine.createObject("BareMenu").addComponent<RewardWidgets>();
    r.ScheduleNormal();
    EXPECT_EQ(reminders(), 2u);
    EXPECT_TRUE(
        logged("NotificationExample on 'DailyRollover': the menu's DailyRewardButton is missing; step "
               "skipped."));
    EXPECT_TRUE(
        logged("NotificationExample on 'DailyRollover': the menu's DailyRewardBg is missing; step "
               "skipped."));
}

}  // namespace
}  // namespace haulroad
