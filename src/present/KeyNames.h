// The browser's names of keys (KeyboardEvent.code: "ArrowUp", "KeyW", "ShiftLeft", ...) beside the
// names content/input.toml gives them ("Up", "W", "Left Shift": the window's own, as SDL names
// them), so that one file binds the keys of the window and of the page.
#pragma once

#include <string>
#include <string_view>

namespace haulroad::present {

/// The key name of a page's KeyboardEvent.code, or "" for a key content cannot name.
std::string keyOfPageCode(std::string_view code);

}  // namespace haulroad::present
