// Types a list of lines into a text widget one character at a time, holds each finished line for a
// second, then clears the widget and types the next. Every enable starts over from the first line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

class UiText;
template <class T>
class TypeBuilder;

class Auto_Typing : public Behaviour {
  public:
    static constexpr const char* kTypeName = "Auto_Typing";
    static constexpr double kCharacterSeconds = 0.1;  // game time between two characters
    static constexpr double kHoldSeconds = 1.0;       // a finished line stays this long
    static void describe(TypeBuilder<Auto_Typing>& t);

    /// The lines, UTF-8, in the order they are typed.
    std::vector<std::string> S;
    /// The text widget typed into.
    Ref<UiText> text1;
    /// How many lines to type: the scene's value until the start-up step sets it to the number of
    /// lines, which the first enable's first test still sees.
    std::int32_t Max = 0;

    void onEnabled() override;
    void onStarted() override;

    /// The length in bytes of the character (code point) that starts at `at`: a whole UTF-8
    /// sequence, or 1 for a byte that does not begin a valid one.
    static std::size_t characterLength(const std::string& text, std::size_t at);

  private:
    /// Types each line a character at a time, holds it 1 s, then clears for the next.
    Routine AutoType();
};

}  // namespace haulroad
