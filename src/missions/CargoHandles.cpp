// Frees a shown cargo object from its authored parent group.
#include "missions/CargoHandles.h"

#include "platform/engine/TypeInfo.h"

namespace haulroad {

void CargoHandles::describe(TypeBuilder<CargoHandles>& /*t*/) {}

void CargoHandles::onEnabled() {
    if (!object().parent()) return;  // already free
    // The enabled hook runs while the parent walks its children; leaving it in the middle of that
    // walk would make it skip a sibling, so the move waits for the end of this frame.
    startRoutine(DetachAtEndOfFrame());
}

Routine CargoHandles::DetachAtEndOfFrame() {
    co_await WaitEndOfFrame{};
    object().setParent(nullptr, true);
}

}  // namespace haulroad
