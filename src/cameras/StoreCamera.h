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

    Ref<SceneObject> target;  // the viewpoint being approached, taken from `targets` each frame
    std::vector<Ref<SceneObject>> targets;
    std::int32_t i = 0;

    void Next();
    void Prev();

    void onUpdate() override;

  private:
    float distance = 0;
    bool reportedMissing_ = false;
};

}  // namespace haulroad
