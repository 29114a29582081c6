/*
 * Settles which folder a session uses as its storage. A folder the player named is only checked,
 * while the default one is made first, with any missing parents, and then checked.
 */
#include "present/PlayStorage.h"

#include "platform/services/PrefsStore.h"
#include "platform/services/TerminalText.h"

namespace haulroad::present {

std::filesystem::path defaultStorageFolder() {
    return PrefsStore::defaultPath().parent_path() / "storage";
}

std::optional<std::filesystem::path> storageFolder(const std::optional<std::filesystem::path>& chosen,
                                                   std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (chosen) {
        // A folder the player named is used as it is: making it would hide a mistyped name.
        if (!fs::is_directory(*chosen, ec)) {
            // The path may hold any characters the player typed, so it goes through printable
            // before it joins the message.
            error = printable(chosen->string()) + ": the storage folder does not exist (or is not a folder)";
            return std::nullopt;
        }
        return *chosen;
    }
    const fs::path folder = defaultStorageFolder();
    fs::create_directories(folder, ec);
    // Tests the folder itself, because create_directories also returns false when the folder was
    // there already.
    if (!fs::is_directory(folder, ec)) {
        error = printable(folder.string()) + ": cannot make the storage folder (" + ec.message() + ")";
        return std::nullopt;
    }
    return folder;
}

}  // namespace haulroad::present
