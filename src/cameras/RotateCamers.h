// The showroom camera that circles the truck models: a slow turn while the screen is not touched,
// a turn that follows a one-finger horizontal drag, and a slight zoom-in while dragging.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

template <class T>
class TypeBuilder;

class RotateCamers : public Behaviour {
  public:
    static constexpr const char* kTypeName = "RotateCamers";
    static void describe(TypeBuilder<RotateCamers>& t);

    /// Turning gain: the idle turn is 0.02 of it per frame, a drag up to 2 times it.
    float cameraRotateSpeed = 5;
    /// The centre of the turn.
    Ref<SceneObject> VehicleModels;

    void onUpdate() override;

  private:
    /// Current turning speed, degrees per frame.
    float x = 0;
    /// Not read.
    float y = 0;
    /// Not read.
    bool flag = true;
    bool reportedNoCentre_ = false;
};

}  // namespace haulroad
