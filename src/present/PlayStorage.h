// The folder that stands for the device's storage in a window session, as `sim --storage` has it
// headless: the music the game plays from "sdcard/Music/NAME" is DIR/sdcard/Music/NAME, for the
// test whether the file is there and for the file the sound device opens alike.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace haulroad::present {

/// "storage" in the player's data folder, beside the player's own prefs store.
std::filesystem::path defaultStorageFolder();

/// The storage folder of a session: `chosen` (--storage) when given, which must be a folder
/// (nothing, with `error` set, when it is not); else defaultStorageFolder(), made when it is
/// missing. When the default cannot be made, it is still returned (no music file will be found
/// in it) and `error` says why, for a warning: the game plays on.
std::optional<std::filesystem::path> storageFolder(const std::optional<std::filesystem::path>& chosen,
                                                   std::string& error);

}  // namespace haulroad::present
