/*
 * Registers a level's road and time limit fields, with ranges for the numeric ones, and combines
 * the two limit fields into one countdown or none.
 */
#include "core/LevelLayout.h"

#include "platform/engine/TypeInfo.h"

namespace haulroad {

void LevelLayout::describe(TypeBuilder<LevelLayout>& t) {
    t.field("roadLine", &LevelLayout::roadLine);
    t.field("roadWidth", &LevelLayout::roadWidth, FieldRange::positive());
    t.field("timeLimitMinutes", &LevelLayout::timeLimitMinutes, FieldRange::between(0, 999));
    t.field("timeLimitSeconds", &LevelLayout::timeLimitSeconds, FieldRange::between(0, 59));
}

std::optional<LevelLayout::TimeLimit> LevelLayout::timeLimit() const {
    // When only one half is stated, the other counts as 0: -1 and 45 give 0:45.
    const std::int32_t m = timeLimitMinutes < 0 && timeLimitSeconds >= 0 ? 0 : timeLimitMinutes;
    const std::int32_t s = timeLimitSeconds < 0 && timeLimitMinutes >= 0 ? 0 : timeLimitSeconds;
    if (m < 0 || s < 0 || s > 59 || (m == 0 && s == 0)) return std::nullopt;
    return TimeLimit{m, s};
}

}  // namespace haulroad
