// Shows or hides its own object on request, so that a button can open or close a panel or a
// notice by itself, without a behaviour of the game in between.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

class ObjectSwitch : public Component {
  public:
    static constexpr const char* kTypeName = "ObjectSwitch";
    static void describe(TypeBuilder<ObjectSwitch>& t);

    /// Activates the object (its parents keep their own state).
    void Show();
    /// Deactivates the object.
    void Hide();
};

}  // namespace haulroad
