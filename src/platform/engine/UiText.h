// A UI text label; the logic writes it, the state dump and the desktop build read it.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

class UiText : public Component {
  public:
    static constexpr const char* kTypeName = "UiText";
    static void describe(TypeBuilder<UiText>& t);

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }

  private:
    std::string text_;
};

}  // namespace haulroad
