// Records scheduled notifications and journals them.
#include "platform/services/LocalNotifications.h"

#include <cmath>

namespace haulroad {

// Turns each schedule request into a reminder effect raised through the journal and a record in
// the in-memory list, and gives icons their text names.
std::string_view notificationIconName(NotificationIcon icon) {
    switch (icon) {
        case NotificationIcon::Bell:
            return "bell";
        case NotificationIcon::Clock:
            return "clock";
        case NotificationIcon::Event:
            return "event";
        case NotificationIcon::Heart:
            return "heart";
        case NotificationIcon::Message:
            return "message";
        case NotificationIcon::Star:
            return "star";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "bell";
}

void LocalNotifications::schedule(double delaySeconds, std::string title, std::string message,
                                  NotificationIcon smallIcon, NotificationColour smallIconColour) {
    // NaN and both infinities become 0, just as -5.0 does.
    if (!std::isfinite(delaySeconds) || delaySeconds < 0.0) delaySeconds = 0.0;
    // Raised before the push_back, which moves title and message away.
    journal_.effects().reminderScheduled({delaySeconds, title, message});
    scheduled_.push_back(
        {delaySeconds, std::move(title), std::move(message), smallIcon, smallIconColour, true});
}

}  // namespace haulroad
