// The gameplay music button: the next track of MusicGroup, remembered under "Index".
#include "core/GameController.h"

#include "core/PrefsKeys.h"
#include "core/SaturatingMath.h"
#include "core/SoundManager.h"
#include "core/Wiring.h"
#include "platform/services/PrefsStore.h"

namespace haulroad {

// Advances the stored index and plays the track it then names. With three tracks a stored 1 plays
// track 2, and a stored 2 becomes 3 and wraps to 0.
void GameController::ChangeMusic() {
    PrefsStore* store = wiring::prefs(*this, "ChangeMusic");
    if (!store) return;
    if (!store->hasKey(PrefsKeys::Index)) PrefsKeys::Index.write(*store, 0);
    const std::int32_t index = PrefsKeys::Index.read(*store);
    // Also covers an empty MusicGroup. Past this check `next` is at most the size, so the equality
    // test below is enough to wrap it.
    if (index < 0 || static_cast<std::size_t>(index) >= MusicGroup.size()) return;
    std::int32_t next = saturatingAdd(index, 1);
    PrefsKeys::Index.write(*store, next);
    if (static_cast<std::size_t>(next) == MusicGroup.size()) {
        next = 0;
        PrefsKeys::Index.write(*store, next);
    }
    SoundManager* sound = SoundManager::Instance.get();
    if (!sound) {
        wiring::reportMissing(*this, "SoundManager.Instance", "ChangeMusic");
        return;
    }
    sound->PlayMusic(MusicGroup[static_cast<std::size_t>(next)]);
}

}  // namespace haulroad
