// The daily rollover of the main menu: on the first start on a local date later than the last
// rollover's it makes the daily reward available again, re-enables the menu's reward button and
// schedules a reminder 12 hours later.
#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

template <class T>
class TypeBuilder;

class NotificationExample : public Behaviour {
  public:
    static constexpr const char* kTypeName = "NotificationExample";
    static void describe(TypeBuilder<NotificationExample>& t);

    /// The component last created; nothing reads it.
    static inline Ref<NotificationExample> instance;

    /// The grant: "DailyReward" = "true", the reminder, and the menu's reward button enabled.
    void ScheduleNormal();
    /// Writes "toggle" = i; nothing in the game calls it.
    void setplayer(std::int32_t i);

    void onCreated() override;
    void onStarted() override;

  private:
    /// True when today's local date is later than the last rollover's. A save without the full date
    /// is judged by the day of the month; a stored date that is no date counts as long past.
    bool isNewDay(std::int32_t today, std::int32_t dayOfMonth) const;
};

}  // namespace haulroad
