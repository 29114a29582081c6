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

    /// The whole of a text that is shown a part at a time (a line typed out character by
    /// character): the presentation sizes and places the text for all of it, so it neither grows
    /// nor jumps while it is typed. Counts only while the text shown is its beginning; empty:
    /// the text is sized as it stands.
    const std::string& sizedFor() const { return sizedFor_; }
    void setSizedFor(std::string whole) { sizedFor_ = std::move(whole); }

  private:
    std::string text_;
    std::string sizedFor_;
};

}  // namespace haulroad
