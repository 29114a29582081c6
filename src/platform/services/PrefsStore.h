// The persistent key-value preferences store: 32-bit ints, 32-bit floats and strings in one SQLite
// table, one row per key with its type. Every write is its own committed transaction.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace haulroad {

enum class PrefsType { Int, Float, String };

/// "int", "float" or "string": the text stored in the type column and shown by `prefs list`.
std::string_view prefsTypeName(PrefsType type);

struct PrefsEntry {
    std::string key;
    PrefsType type = PrefsType::Int;
    std::variant<std::int32_t, float, std::string> value;
};

class PrefsStore {
  public:
    using LogFn = std::function<void(std::string_view)>;

    /// ($XDG_DATA_HOME, else ~/.local/share)/haulroad/prefs.db; the current folder if neither is known.
    static std::filesystem::path defaultPath();

    /// Opens the store at `path`, creating the file and its folders. A damaged file, or a database
    /// that is not a prefs store, is moved aside beside it (name.damaged-YYYYMMDDTHHMMSS) and a fresh
    /// store starts; `log` receives one line naming both paths. If the file cannot be used at all
    /// (no folder can be made, another process holds it locked), it is left alone and the store runs
    /// in memory for this process, saying so through `log`. Never throws.
    explicit PrefsStore(std::filesystem::path path, LogFn log = {});
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    const std::filesystem::path& path() const { return path_; }
    /// False when the store fell back to memory because its file could not be used.
    bool persistent() const { return persistent_; }

    // Reads. A key that is absent, holds another type, or holds a value that does not fit the type
    // (a tampered row) reads as absent: the default is returned.
    std::int32_t getInt(std::string_view key) const { return getInt(key, 0); }
    std::int32_t getInt(std::string_view key, std::int32_t fallback) const;
    float getFloat(std::string_view key, float fallback) const;
    std::string getString(std::string_view key) const { return getString(key, ""); }
    std::string getString(std::string_view key, std::string_view fallback) const;
    bool hasKey(std::string_view key) const;

    // Writes replace the key's previous value and type. A NaN float is not storable: the key is
    // left unchanged and a log line says so.
    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    /// Makes every committed write durable on disk (a full WAL checkpoint, synced). Writes are
    /// already safe from a killed process without it; this guards against power loss.
    void flush();

    /// Every readable row, ordered by key. Rows whose value does not fit their type are left out
    /// with a log line.
    std::vector<PrefsEntry> entries() const;

    /// How opening a file went: fine, a damaged file to move aside, or a file that cannot be used now
    /// (locked, unreadable) and is left alone.
    enum class OpenResult { Ok, Damaged, Unusable };

  private:
    struct Row {
        PrefsType type;
        std::variant<std::int32_t, float, std::string> value;
    };

    OpenResult openAt(const std::filesystem::path& file, std::string& why);
    void moveAside(const std::string& why);
    void openInMemory(const std::string& why);
    void prepareStatements();
    void closeDb();
    std::optional<Row> readRow(std::string_view key) const;
    std::optional<Row> decodeRow(sqlite3_stmt* stmt, int col, std::string_view key) const;
    void write(std::string_view key, PrefsType type, const std::function<void(sqlite3_stmt*)>& bindValue);
    void runSimple(sqlite3_stmt* stmt, std::string_view key, const char* what);
    void logLine(const std::string& text) const;

    std::filesystem::path path_;
    LogFn log_;
    bool persistent_ = true;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* list_ = nullptr;
};

}  // namespace haulroad
