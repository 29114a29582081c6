// The arrow scroll; see ChangeOffsetSideArrows.h.
#include "dressing/ChangeOffsetSideArrows.h"

#include "core/Wiring.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

void ChangeOffsetSideArrows::describe(TypeBuilder<ChangeOffsetSideArrows>& t) {
    t.field("rend", &ChangeOffsetSideArrows::rend);
    t.field("scrollSpeed", &ChangeOffsetSideArrows::scrollSpeed);
}

void ChangeOffsetSideArrows::onStarted() {
    rend.reset(object().component<Renderer>());
    if (!rend) wiring::reportMissing(*this, "a Renderer", "the scroll");
}

void ChangeOffsetSideArrows::onUpdate() {
    Renderer* r = rend.get();
    if (!r) return;
    // From the clock, not accumulated: every strip shows the same phase whenever it starts.
    const auto t = static_cast<float>(engine().time());
    r->material()->setMainTextureOffset({0 - t * scrollSpeed, 0});
}

}  // namespace haulroad
