// What the prefs store's two halves (opening and recovery, the key/value API) share of SQLite.
#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace haulroad::prefs_sqlite {

inline constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";

inline std::string columnText(sqlite3_stmt* stmt, int col) {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, col));
    int n = sqlite3_column_bytes(stmt, col);
    return p ? std::string(p, static_cast<std::size_t>(n)) : std::string();
}

/// False when the text could not be bound (no memory for its copy): the parameter is then NULL,
/// and a statement run so would look up or store nothing, or NULL, in place of the text.
[[nodiscard]] inline bool bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) ==
           SQLITE_OK;
}

}  // namespace haulroad::prefs_sqlite
