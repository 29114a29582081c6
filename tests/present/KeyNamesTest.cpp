// The names content/input.toml gives keys are the window's (SDL's) and the page's, both ways: a
// name SDL spells otherwise would bind a key that never goes down.
#include "present/KeyNames.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "scenes/InputAxes.h"

namespace haulroad::present {
namespace {

TEST(KeyNamesTest, EveryNameContentMayUseIsAKeyOfTheWindow) {
    for (const std::string& name : InputAxes::keyNames()) {
        const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
        ASSERT_NE(code, SDL_SCANCODE_UNKNOWN) << name;
        EXPECT_EQ(SDL_GetScancodeName(code), name) << "the window reports the key by this name";
    }
}

TEST(KeyNamesTest, EveryNameContentMayUseIsAKeyOfThePage) {
    const struct {
        const char* code;
        const char* name;  // "" for a key content cannot name
    } cases[] = {
        {"ArrowUp", "Up"},
        {"ArrowLeft", "Left"},
        {"KeyW", "W"},
        {"KeyA", "A"},
        {"Digit0", "0"},
        {"Digit9", "9"},
        {"Space", "Space"},
        {"Enter", "Return"},
        {"ShiftLeft", "Left Shift"},
        {"ControlRight", "Right Ctrl"},
        {"AltLeft", "Left Alt"},
        {"Escape", "Escape"},
        {"F1", "F1"},
        {"F12", "F12"},
        {"PageDown", "PageDown"},
        {"F13", ""},
        {"F0", ""},
        {"Keyw", ""},
        {"KeyAB", ""},
        {"NumpadEnter", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(keyOfPageCode(c.code), c.name) << c.code;
    // Each name is reached from some page code.
    std::vector<std::string> reached;
    for (const char* code :
         {"ArrowUp",   "ArrowDown", "ArrowLeft",  "ArrowRight",  "Space",        "Enter",   "Tab",
          "Backspace", "ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft", "AltRight",
          "Escape",    "Insert",    "Delete",     "Home",        "End",          "PageUp",  "PageDown"})
        reached.push_back(keyOfPageCode(code));
    for (char c = 'A'; c <= 'Z'; ++c) reached.push_back(keyOfPageCode(std::string("Key") + c));
    for (char c = '0'; c <= '9'; ++c) reached.push_back(keyOfPageCode(std::string("Digit") + c));
    for (int f = 1; f <= 12; ++f) reached.push_back(keyOfPageCode("F" + std::to_string(f)));
    for (const std::string& name : InputAxes::keyNames())
        EXPECT_NE(std::find(reached.begin(), reached.end(), name), reached.end()) << name;
}

}  // namespace
}  // namespace haulroad::present
