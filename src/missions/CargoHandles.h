// A cargo object authored inside a group that must stand free once shown: when enabled and active
// it leaves its parent, keeping its world pose, and no longer moves or hides with it.
#pragma once

#include "platform/engine/Behaviour.h"

namespace haulroad {

template <class T>
class TypeBuilder;

class CargoHandles : public Behaviour {
  public:
    static constexpr const char* kTypeName = "CargoHandles";
    static void describe(TypeBuilder<CargoHandles>& t);

    void onEnabled() override;
};

}  // namespace haulroad
