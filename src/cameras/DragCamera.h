// Finds the gameplay's orbit camera by its object name once the first frame has ended, and switches
// itself off when there is none.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

class CameraMove;
template <class T>
class TypeBuilder;

class DragCamera : public Behaviour {
  public:
    static constexpr const char* kTypeName = "DragCamera";
    static constexpr const char* kOrbitCameraName = "Camera-4-Orbit";
    static void describe(TypeBuilder<DragCamera>& t);

    /// The orbit camera; when unwired, the one on "Camera-4-Orbit" after the first frame.
    Ref<CameraMove> cm;

    /// After the first frame: finds the orbit camera, or disables this component.
    Routine Start();
    void onStarted() override;
};

}  // namespace haulroad
