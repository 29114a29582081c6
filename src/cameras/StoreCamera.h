// The showroom camera that glides between five fixed viewpoints, picked with next and previous
// buttons: it slows as it nears a viewpoint and snaps onto it once close enough.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

template <class T>
class TypeBuilder;

class StoreCamera : public Behaviour {
  public:
    static constexpr const char* kTypeName = "StoreCamera";
    /// How many viewpoints Next and Prev cycle through.
    static constexpr std::int32_t kViewpoints = 5;
    static void describe(TypeBuilder<StoreCamera>& t);

    /// The viewpoint being approached, taken from `targets` each frame.
    Ref<SceneObject> target;
    /// The viewpoints; entries 0 to 4 are used.
    std::vector<Ref<SceneObject>> targets;
    /// The index of the current viewpoint.
    std::int32_t i = 0;

    /// The next viewpoint, from 4 back to 0.
    void Next();
    /// The previous viewpoint, from 0 on to 4.
    void Prev();

    void onUpdate() override;

  private:
    /// From the camera to `target`, worked out every frame.
    float distance = 0;
    bool reportedMissing_ = false;
};

}  // namespace haulroad
