// The unlock rule of a won level; see LevelUnlock.h.
#include "missions/LevelUnlock.h"

#include "core/SaturatingMath.h"
#include "core/Wiring.h"
#include "platform/services/PrefsStore.h"

namespace haulroad::levelunlock {

void afterLevel(const Behaviour& who, const PrefsKeys::Int& level, const PrefsKeys::Int& unlock,
                std::int32_t cap) {
    PrefsStore* store = wiring::prefs(who);
    if (!store) return;
    const std::int32_t played = level.read(*store);
    const std::int32_t open = unlock.read(*store);
    if (played == cap) return;   // the last level that opens another
    if (played != open) return;  // a replay of an earlier level
    unlock.write(*store, saturatingAdd(played, 1));
    wiring::gameEvent(who, std::string("level unlocked: ") +
                               (&unlock == &PrefsKeys::UnlockLevelsWinter ? "winter " : "summer ") +
                               std::to_string(saturatingAdd(played, 1)));
}

void afterSummerLevel(const Behaviour& who, std::int32_t cap) {
    afterLevel(who, PrefsKeys::LevelNoSummer, PrefsKeys::UnlockLevelsSummer, cap);
}

void afterWinterLevel(const Behaviour& who, std::int32_t cap) {
    afterLevel(who, PrefsKeys::LevelNoWinter, PrefsKeys::UnlockLevelsWinter, cap);
}

}  // namespace haulroad::levelunlock
