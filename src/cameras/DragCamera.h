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

    Ref<CameraMove> cm;

    Routine Start();
    void onStarted() override;
};

}  // namespace haulroad
