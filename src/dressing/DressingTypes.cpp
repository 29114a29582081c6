// Registers the scene-dressing behaviour classes with the reflection registry.
#include "dressing/DressingTypes.h"

#include "dressing/Auto_Typing.h"
#include "dressing/ChangeOffsetSideArrows.h"
#include "dressing/TerrainTextureChanger.h"
#include "dressing/WaterMover.h"
#include "dressing/WheelRotation.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

// Adds the scene-dressing behaviours to the global type registry. Each class brings its own
// kTypeName and static describe, and a new dressing behaviour needs its own add line to be
// registered here.
void registerDressingTypes() {
    auto& registry = TypeRegistry::global();
    registry.add<TerrainTextureChanger>();
    registry.add<WaterMover>();
    registry.add<ChangeOffsetSideArrows>();
    registry.add<WheelRotation>();
    registry.add<Auto_Typing>();
}

}  // namespace haulroad
