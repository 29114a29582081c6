/*
 * Registers the private label string as a reflected field called "text".
 */
#include "platform/engine/UiText.h"

namespace haulroad {

void UiText::describe(TypeBuilder<UiText>& t) {
    t.field("text", &UiText::text_);
}

}  // namespace haulroad
