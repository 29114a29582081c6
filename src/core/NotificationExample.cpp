// The daily rollover and its reminder; see NotificationExample.h.
#include "core/NotificationExample.h"

#include <ctime>
#include <string>

#include "core/DailyRewardDisplay.h"
#include "core/PrefsKeys.h"
#include "core/Wiring.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/UiButton.h"
#include "platform/engine/UiImage.h"
#include "platform/services/Services.h"

namespace haulroad {
namespace {

constexpr double kReminderDelaySeconds = 12.0 * 60.0 * 60.0;
constexpr const char* kReminderMessage = "Your daily reward are ready";
constexpr NotificationColour kReminderIconColour{0.0f, 0.6f, 1.0f, 1.0f};

/// The local date as YYYYMMDD.
std::int32_t dateNumber(const std::tm& t) {
    return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
}

/// True for a YYYYMMDD number that names a day of a month (years 1 to 9999), as dateNumber makes.
bool isDateNumber(std::int32_t n) {
    const std::int32_t year = n / 10000, month = n / 100 % 100, day = n % 100;
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

}  // namespace

void NotificationExample::describe(TypeBuilder<NotificationExample>& t) {
    t.staticField("instance", &NotificationExample::instance, Ref<NotificationExample>{});
    t.operation("ScheduleNormal", &NotificationExample::ScheduleNormal);
    t.operation("setplayer", &NotificationExample::setplayer);
}

void NotificationExample::onCreated() {
    instance.reset(this);
}

void NotificationExample::onStarted() {
    PrefsStore* store = wiring::prefs(*this, "the daily rollover");
    if (!store) return;
    const std::tm now = engine().services().device.localTime();
    const std::int32_t today = dateNumber(now);
    // Every write of the rollover in one commit: a kill between the date and the reward would
    // leave the day marked as rolled over and its reward never offered.
    PrefsStore::Batch rollover(*store);
    if (!store->hasKey(PrefsKeys::currentdate) || isNewDay(today, now.tm_mday)) {
        PrefsKeys::currentdate.write(*store, now.tm_mday);
        PrefsKeys::RolloverDate.write(*store, today);
        ScheduleNormal();
    } else if (!store->hasKey(PrefsKeys::RolloverDate)) {
        // A save from before the full date was kept, started on the same day of the month: taken
        // as the same day, and the full date is kept from now on.
        PrefsKeys::RolloverDate.write(*store, today);
    }
    PrefsKeys::toggle.write(*store, 0);
    (void)PrefsKeys::toggle.read(*store);
    if (!store->hasKey(PrefsKeys::DailyReward)) PrefsKeys::DailyReward.write(*store, "true");
}

bool NotificationExample::isNewDay(std::int32_t today, std::int32_t dayOfMonth) const {
    const PrefsStore& store = engine().services().prefs;
    if (!store.hasKey(PrefsKeys::RolloverDate)) return PrefsKeys::currentdate.read(store) != dayOfMonth;
    const std::int32_t last = PrefsKeys::RolloverDate.read(store);
    if (!isDateNumber(last)) {
        log("NotificationExample: the stored RolloverDate " + std::to_string(last) +
            " is not a date; today counts as a new day.");
        return true;
    }
    // Only a later date is a new day: a clock wound back to an earlier day must not offer the
    // reward again, and a stored date ahead of the clock waits until the clock passes it.
    return today > last;
}

void NotificationExample::ScheduleNormal() {
    PrefsStore* store = wiring::prefs(*this, "ScheduleNormal");
    if (!store) return;
    PrefsKeys::DailyReward.write(*store, "true");
    Services& services = engine().services();
    services.notifications.schedule(kReminderDelaySeconds, services.settings.displayName, kReminderMessage,
                                    NotificationIcon::Star, kReminderIconColour);
    DailyRewardDisplay* menu = findObjectOfType<DailyRewardDisplay>();
    if (!menu) {
        wiring::reportMissing(*this, "the MainMenuController", "enabling the daily reward button");
        return;
    }
    if (UiButton* button = menu->dailyRewardButton()) {
        button->interactable = true;
    } else {
        wiring::reportMissing(*this, "the menu's DailyRewardButton");
    }
    if (UiImage* bg = menu->dailyRewardBg()) {
        bg->setEnabled(true);
    } else {
        wiring::reportMissing(*this, "the menu's DailyRewardBg");
    }
}

void NotificationExample::setplayer(std::int32_t i) {
    if (PrefsStore* store = wiring::prefs(*this, "setplayer")) PrefsKeys::toggle.write(*store, i);
}

}  // namespace haulroad
