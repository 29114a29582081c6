/*
 * Declares the control's two fields by name and limits value to -1 through 1.
 */
#include "platform/engine/UiAxisControl.h"

namespace haulroad {

void UiAxisControl::describe(TypeBuilder<UiAxisControl>& t) {
    t.field("axis", &UiAxisControl::axis);
    t.field("value", &UiAxisControl::value, FieldRange::between(-1, 1));
}

}  // namespace haulroad
