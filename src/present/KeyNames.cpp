/*
 * Turns a browser key code into the name content binds by trying forms in turn: letters and
 * digits, then function keys, then a fixed table. The first match is the answer, and no state is
 * kept between calls.
 */
#include "present/KeyNames.h"

#include <utility>

namespace haulroad::present {

std::string keyOfPageCode(std::string_view code) {
    // Letters and digits are "KeyA" and "Digit0"; the rest by name.
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
        return std::string(1, code[3]);
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
        return std::string(1, code[5]);
    // The length is tested first, so code[0] is never read from an empty view.
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        const std::string_view n = code.substr(1);
        // Spelled out so that "F0", "F01" and "F13" match nothing here or below and give an empty
        // name.
        if (n == "1" || n == "2" || n == "3" || n == "4" || n == "5" || n == "6" || n == "7" || n == "8" ||
            n == "9" || n == "10" || n == "11" || n == "12")
            return std::string(code);
    }
    // Matching is exact and case-sensitive; left and right modifiers stay separate keys.
    static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
        {"ArrowUp", "Up"},
        {"ArrowDown", "Down"},
        {"ArrowLeft", "Left"},
        {"ArrowRight", "Right"},
        {"Space", "Space"},
        {"Enter", "Return"},
        {"Tab", "Tab"},
        {"Backspace", "Backspace"},
        {"ShiftLeft", "Left Shift"},
        {"ShiftRight", "Right Shift"},
        {"ControlLeft", "Left Ctrl"},
        {"ControlRight", "Right Ctrl"},
        {"AltLeft", "Left Alt"},
        {"AltRight", "Right Alt"},
        {"Escape", "Escape"},
        {"Insert", "Insert"},
        {"Delete", "Delete"},
        {"Home", "Home"},
        {"End", "End"},
        {"PageUp", "PageUp"},
        {"PageDown", "PageDown"},
    };
    for (const auto& [page, name] : kNamed) {
        if (page == code) return std::string(name);
    }
    // Codes such as "Minus" or "Numpad1" end here.
    return {};
}

}  // namespace haulroad::present
