// Frees a shown cargo object from its authored parent group.
#include "missions/CargoHandles.h"

#include "platform/engine/TypeInfo.h"

namespace haulroad {

void CargoHandles::describe(TypeBuilder<CargoHandles>& /*t*/) {}

void CargoHandles::onEnabled() {
    if (!object().parent()) return;  // already free
    object().setParent(nullptr, true);
}

}  // namespace haulroad
