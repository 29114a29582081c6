// Registers the front-end behaviour classes with the reflection registry.
#include "frontend/FrontendTypes.h"

#include "frontend/LevelSelection.h"
#include "frontend/MainMenuController.h"
#include "frontend/TruckPaint.h"
#include "frontend/Vehicle.h"
#include "frontend/VehicleSelectionController.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

// Adds the front-end behaviours to the same global registry that the dressing types use. The
// function only registers classes and creates no behaviour, and a new front-end class needs its
// own add line here.
void registerFrontendTypes() {
    TypeRegistry::global().add<LevelSelection>();
    TypeRegistry::global().add<MainMenuController>();
    TypeRegistry::global().add<TruckPaint>();
    TypeRegistry::global().add<Vehicle>();
    TypeRegistry::global().add<VehicleSelectionController>();
}

}  // namespace haulroad
