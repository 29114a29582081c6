// Local notifications: what is recorded and the journal line.
#include "platform/services/LocalNotifications.h"

#include <gtest/gtest.h>

#include <limits>

namespace haulroad {
namespace {

TEST(LocalNotificationsTest, ScheduleIsRecordedAndJournalled) {
    Journal journal;
    LocalNotifications n(journal);
    // A whole number of seconds is written without a decimal point, as "43200s"; the next call
    // shows that a fraction is kept.
    n.schedule(43200.0, "Haulroad", "Your daily reward are ready", NotificationIcon::Star,
               {0.0f, 0.6f, 1.0f, 1.0f});
    n.schedule(1.5, "T", "half", NotificationIcon::Bell, {});
    // A delay already past is written as 0 s rather than refused.
    n.schedule(-3.0, "T", "late", NotificationIcon::Clock, {});
    // NaN compares false with everything, so a plain "less than zero" test would let it through;
    // it too must come out as 0 s.
    n.schedule(std::numeric_limits<double>::quiet_NaN(), "T", "nan", NotificationIcon::Clock, {});

    std::vector<std::string> texts;
    for (const auto& e : journal.entries()) {
        EXPECT_EQ(e.kind, "notification");
        texts.push_back(e.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"schedule 43200s Haulroad: Your daily reward are ready",
                                               "schedule 1.5s T: half", "schedule 0s T: late",
                                               "schedule 0s T: nan"}));
    // The negative and NaN delays are recorded as well, not just journalled.
    ASSERT_EQ(n.scheduled().size(), 4u);
    const auto& first = n.scheduled()[0];
    EXPECT_EQ(first.smallIcon, NotificationIcon::Star);
    EXPECT_EQ(notificationIconName(first.smallIcon), "star");
    EXPECT_EQ(first.smallIconColour.g, 0.6f);
    // `schedule` was passed nothing for this, so true is what it sets by itself.
    EXPECT_TRUE(first.appIconAsLargeIcon);
}

}  // namespace
}  // namespace haulroad
