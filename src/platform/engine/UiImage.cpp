/*
 * Registers the texture name as a reflected field called "texture".
 */
#include "platform/engine/UiImage.h"

namespace haulroad {

void UiImage::describe(TypeBuilder<UiImage>& t) {
    t.field("texture", &UiImage::texture);
}

}  // namespace haulroad
