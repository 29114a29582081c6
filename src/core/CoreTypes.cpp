// Registers the core behaviour classes with the reflection registry.
#include "core/CoreTypes.h"

#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/LevelLayout.h"
#include "core/NotificationExample.h"
#include "core/PlaySoundFromFile.h"
#include "core/SoundManager.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

// Each class is named by its template argument, so a new core behaviour needs both its header
// included above and a line here. The abstract Countdown has no entry in this list.
void registerCoreTypes() {
    auto& registry = TypeRegistry::global();
    registry.add<SoundManager>();
    registry.add<GameController>();
    registry.add<GameManager>();
    registry.add<LevelLayout>();
    registry.add<NotificationExample>();
    registry.add<PlaySoundFromFile>();
}

}  // namespace haulroad
