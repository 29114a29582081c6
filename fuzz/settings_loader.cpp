// Fuzz target: the settings loader answers any text with settings or a SettingsError; any other
// exception escaping it would stop the program with no useful message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/services/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        (void)haulroad::Settings::parse(text, "fuzz.toml");
    } catch (const haulroad::SettingsError&) {
    }
    return 0;
}
