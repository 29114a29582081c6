// The local-notification plug-in: a notification shown after a delay. Headless and desktop runs
// record what was scheduled and journal it ("notification", "schedule 43200s TITLE: MESSAGE").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Journal.h"

namespace haulroad {

/// The plug-in's fixed set of small icons.
enum class NotificationIcon { Bell, Clock, Event, Heart, Message, Star };

std::string_view notificationIconName(NotificationIcon icon);

struct NotificationColour {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

struct ScheduledNotification {
    double delaySeconds = 0.0;
    std::string title;
    std::string message;
    NotificationIcon smallIcon = NotificationIcon::Bell;
    NotificationColour smallIconColour;
    bool appIconAsLargeIcon = true;  // always the app's own icon
};

class LocalNotifications {
  public:
    explicit LocalNotifications(Journal& journal) : journal_(journal) {}

    /// Schedules one notification `delaySeconds` from now; a negative or non-finite delay means now.
    /// Earlier notifications stay scheduled.
    void schedule(double delaySeconds, std::string title, std::string message, NotificationIcon smallIcon,
                  NotificationColour smallIconColour);

    const std::vector<ScheduledNotification>& scheduled() const { return scheduled_; }

  private:
    Journal& journal_;
    std::vector<ScheduledNotification> scheduled_;
};

}  // namespace haulroad
