/*
 * Puts each engine component class into the one registry that TypeRegistry::global() returns. The
 * list is kept by hand: nothing here discovers classes, so a new component needs its header among
 * the includes and its own add line below. The function has no guard of its own, so repeat calls
 * rely on add() accepting a type it already holds.
 */
#include "platform/engine/EngineTypes.h"

#include "platform/engine/AnimationPlayer.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/BackBinding.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/ObjectSwitch.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/Terrain.h"
#include "platform/engine/UiAxisControl.h"
#include "platform/engine/UiButton.h"
#include "platform/engine/UiImage.h"
#include "platform/engine/UiLayout.h"
#include "platform/engine/UiRect.h"
#include "platform/engine/UiText.h"

namespace haulroad {

void registerEngineTypes() {
    auto& r = TypeRegistry::global();
    r.add<AudioSource>();
    r.add<AnimationPlayer>();
    r.add<UiText>();
    r.add<UiButton>();
    r.add<UiImage>();
    r.add<UiRect>();
    r.add<UiLayout>();
    r.add<UiAxisControl>();
    r.add<Renderer>();
    r.add<Camera>();
    r.add<Terrain>();
    r.add<RigidBody>();
    r.add<Collider>();
    r.add<ObjectSwitch>();
    r.add<BackBinding>();
}

}  // namespace haulroad
