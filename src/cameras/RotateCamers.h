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

    float cameraRotateSpeed = 5;
    Ref<SceneObject> VehicleModels;  // the centre of the turn

    void onUpdate() override;

  private:
    float x = 0;       // current turning speed, degrees per frame
    float y = 0;       // not read
    bool flag = true;  // not read
    bool reportedNoCentre_ = false;
};

}  // namespace haulroad
