// A UI image: the logic only switches it on and off (the component's enabled flag); the texture
// name is for the desktop build.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

class UiImage : public Component {
  public:
    static constexpr const char* kTypeName = "UiImage";
    static void describe(TypeBuilder<UiImage>& t);

    std::string texture;
};

}  // namespace haulroad
