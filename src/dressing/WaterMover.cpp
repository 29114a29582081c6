// The water scroll; see WaterMover.h.
#include "dressing/WaterMover.h"

#include "core/Wiring.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

// Moves two texture offsets of one shared material a little further each frame. onStarted fetches
// the material, onLateUpdate advances uvOffset and writes it out, and onDisabled zeroes what the
// material shows.
void WaterMover::describe(TypeBuilder<WaterMover>& t) {
    t.field("materialIndex", &WaterMover::materialIndex);
    t.field("uvAnimationRate", &WaterMover::uvAnimationRate);
    t.field("textureName", &WaterMover::textureName);
    t.field("textureName2", &WaterMover::textureName2);
    t.field("Mat", &WaterMover::Mat);
    t.field("uvOffset", &WaterMover::uvOffset);
}

void WaterMover::onStarted() {
    Renderer* renderer = object().component<Renderer>();
    Mat = renderer ? renderer->sharedMaterial : nullptr;
    if (!Mat)
        wiring::reportMissing(*this, renderer ? "the Renderer's shared material" : "a Renderer",
                              "the scroll");
}

void WaterMover::onLateUpdate() {
    // Scaled by the frame's duration, so speed does not depend on frame rate: at rate (1, 0), a
    // 0.02 s frame adds 0.02 to x, and the second texture then moves 0.04.
    uvOffset = uvOffset + uvAnimationRate * engine().deltaTime();
    if (!Mat) return;
    Mat->setTextureOffset(textureName, uvOffset);
    Mat->setTextureOffset(textureName2, uvOffset * 2);
}

// The material is shared, so a leftover offset would stay visible on its other users.
void WaterMover::onDisabled() {
    if (!Mat) return;
    Mat->setTextureOffset(textureName, {0, 0});
    Mat->setTextureOffset(textureName2, {0, 0});
}

}  // namespace haulroad
