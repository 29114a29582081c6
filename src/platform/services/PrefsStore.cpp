// SQLite-backed preferences store. The file is checked before it is used, so a damaged or foreign
// file is moved aside untouched instead of being repaired in place or overwritten.
#include "platform/services/PrefsStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <limits>
#include <system_error>

namespace haulroad {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";

std::optional<PrefsType> parseType(std::string_view text) {
    if (text == "int") return PrefsType::Int;
    if (text == "float") return PrefsType::Float;
    if (text == "string") return PrefsType::String;
    return std::nullopt;
}

std::string columnText(sqlite3_stmt* stmt, int col) {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, col));
    int n = sqlite3_column_bytes(stmt, col);
    return p ? std::string(p, static_cast<std::size_t>(n)) : std::string();
}

void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &tm);
    return buf;
}

bool pathExists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

std::filesystem::path folderOf(const std::filesystem::path& p) {
    return p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
}

// access() sees permissions, read-only file systems and immutable files. Root passes the permission
// part on any mode, so for root a file or folder with no write bit for anyone counts as read-only:
// someone made it so on purpose, and the store honours that rather than writing over it.
bool mayWrite(const std::filesystem::path& p) {
    if (::access(p.c_str(), W_OK) != 0) return false;
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return false;
    return ::geteuid() != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

bool folderWritable(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec) && mayWrite(p);
}

// What is at the store's path before SQLite is let near it: SQLite would open a folder or a symlink
// loop as an empty database and only fail later, with a less telling message.
enum class PathKind { Missing, File, NotAFile, Broken };

PathKind inspect(const std::filesystem::path& p, std::string& why) {
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(p, ec);
    if (st.type() == std::filesystem::file_type::not_found) return PathKind::Missing;
    if (ec) {
        why = ec.message();
        return PathKind::Broken;
    }
    if (st.type() == std::filesystem::file_type::directory) {
        why = "it is a folder, not a file";
        return PathKind::NotAFile;
    }
    if (st.type() != std::filesystem::file_type::regular) {
        why = "it is not a regular file";
        return PathKind::NotAFile;
    }
    return PathKind::File;
}

// A "file:" URI naming `p`, every byte outside the unreserved set percent-encoded so that no '?' or
// '#' in a folder name is taken for a query.
std::string fileUri(const std::filesystem::path& p, std::string_view query) {
    std::string uri = "file:";
    static const char* kHex = "0123456789ABCDEF";
    for (unsigned char c : std::filesystem::absolute(p).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

// A store file and its WAL copied into a private temporary folder, removed again at the end.
class ScratchCopy {
  public:
    explicit ScratchCopy(const std::filesystem::path& store) {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "haulroad-prefs-XXXXXX").string();
        if (ec || !::mkdtemp(pattern.data())) {
            why_ = "cannot make a temporary folder";
            return;
        }
        dir_ = pattern;
        file_ = dir_ / "prefs.db";
        std::filesystem::copy_file(store, file_, ec);
        if (!ec) std::filesystem::copy_file(store.string() + "-wal", file_.string() + "-wal", ec);
        if (ec) why_ = "cannot copy it to read it: " + ec.message();
    }
    ~ScratchCopy() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    bool ok(std::string& why) const {
        why = why_;
        return why_.empty();
    }
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path dir_, file_;
    std::string why_;
};

// Copies every page of `from` into a fresh in-memory database; null (with `why`) if that fails.
sqlite3* copyToMemory(sqlite3* from, std::string& why) {
    sqlite3* mem = nullptr;
    if (sqlite3_open(":memory:", &mem) != SQLITE_OK) {
        why = "out of memory";
        sqlite3_close(mem);
        return nullptr;
    }
    sqlite3_backup* backup = sqlite3_backup_init(mem, "main", from, "main");
    const int rc = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
    if (backup) sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(backup ? from : mem);
        sqlite3_close(mem);
        return nullptr;
    }
    return mem;
}

// Runs one statement that returns rows of one text column, collecting them; false on any error.
bool collect(sqlite3* db, const char* sql, std::vector<std::string>& out, std::string& why) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) out.push_back(columnText(stmt, 0));
    if (rc != SQLITE_DONE) why = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

// Only a file SQLite calls corrupt or not a database is damaged; a locked or unreadable one is not
// ours to move.
PrefsStore::OpenResult failure(sqlite3* db) {
    int code = sqlite3_errcode(db) & 0xFF;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB ? PrefsStore::OpenResult::Damaged
                                                           : PrefsStore::OpenResult::Unusable;
}

// The file must pass an integrity check and hold either nothing at all or our prefs table.
PrefsStore::OpenResult validate(sqlite3* db, std::string& why) {
    using R = PrefsStore::OpenResult;
    std::vector<std::string> check;
    if (!collect(db, "PRAGMA quick_check", check, why)) return failure(db);
    if (check.size() != 1 || check[0] != "ok") {
        why = check.empty() ? "integrity check failed" : "integrity check failed: " + check[0];
        return R::Damaged;
    }
    std::vector<std::string> tables;
    if (!collect(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name", tables, why))
        return failure(db);
    if (tables.empty()) return R::Ok;
    bool hasPrefs = false;
    for (const auto& t : tables) hasPrefs = hasPrefs || t == "prefs";
    if (!hasPrefs) {
        why = "it is a database without a prefs table";
        return R::Damaged;
    }
    std::vector<std::string> columns;
    if (!collect(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", columns, why))
        return failure(db);
    if (columns != std::vector<std::string>{"key", "type", "value"}) {
        why = "its prefs table has other columns than key, type, value";
        return R::Damaged;
    }
    return R::Ok;
}

}  // namespace

std::string_view prefsTypeName(PrefsType type) {
    switch (type) {
        case PrefsType::Int:
            return "int";
        case PrefsType::Float:
            return "float";
        case PrefsType::String:
            return "string";
    }
    return "int";
}

std::filesystem::path PrefsStore::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    }
    return base / "haulroad" / "prefs.db";
}

PrefsStore::PrefsStore(std::filesystem::path path, LogFn log, Access access)
    : path_(std::move(path)), log_(std::move(log)), access_(access) {
    if (access_ == Access::Scratch) {
        // No file, no folder, no syncs: a scenario run's store goes with the run.
        persistent_ = false;
        openEmptyMemory();
    } else if (access_ == Access::ReadOnly) {
        openReadOnly();
    } else {
        openReadWrite();
    }
}

void PrefsStore::openReadWrite() {
    std::string why;
    const std::string where = path_.string();
    switch (inspect(path_, why)) {
        case PathKind::Broken:
        case PathKind::NotAFile:
            unreadable_ = true;
            openInMemory("cannot use prefs store " + where + ": " + why + "; it is left as it is");
            return;
        case PathKind::Missing: {
            std::error_code ec;
            if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
            if (!folderWritable(folderOf(path_))) {
                openInMemory("cannot create prefs store " + where + ": its folder " +
                             folderOf(path_).string() +
                             (ec ? " cannot be made (" + ec.message() + ")" : " cannot be written"));
                return;
            }
            break;
        }
        case PathKind::File:
            if (!mayWrite(path_) || !folderWritable(folderOf(path_))) {
                const std::string what = !mayWrite(path_)
                                             ? "the file is read-only"
                                             : "its folder " + folderOf(path_).string() + " is read-only";
                OpenResult copied = copyIntoMemory(why);
                if (copied == OpenResult::Ok) {
                    keepInMemory("prefs store " + where + " cannot be written (" + what +
                                 "); its values are read, and this run's progress is kept in memory only");
                    return;
                }
                unreadable_ = true;
                openInMemory("prefs store " + where + " cannot be written (" + what + ") and " +
                             (copied == OpenResult::Damaged ? "is damaged (" : "cannot be read (") + why +
                             "); it is left as it is");
                return;
            }
            break;
    }

    OpenResult opened = openAt(path_, why);
    if (opened == OpenResult::Ok) return;
    closeDb();
    if (opened == OpenResult::ReadOnly) {
        std::string readWhy;
        if (copyIntoMemory(readWhy) == OpenResult::Ok) {
            keepInMemory("prefs store " + where + " cannot be written (" + why +
                         "); its values are read, and this run's progress is kept in memory only");
            return;
        }
        unreadable_ = true;
        openInMemory("cannot read prefs store " + where + ": " + readWhy);
        return;
    }
    if (opened == OpenResult::Unusable) {
        unreadable_ = pathExists(path_);
        openInMemory("cannot open prefs store " + where + ": " + why);
        return;
    }
    moveAside(why);
    if (persistent_ && openAt(path_, why) != OpenResult::Ok) {
        closeDb();
        openInMemory("cannot create a fresh store at " + where + ": " + why);
    }
}

void PrefsStore::openReadOnly() {
    persistent_ = false;
    std::string why;
    const std::string where = path_.string();
    switch (inspect(path_, why)) {
        case PathKind::Missing:
            break;
        case PathKind::Broken:
        case PathKind::NotAFile:
            unreadable_ = true;
            logLine("cannot read prefs store " + where + ": " + why);
            break;
        case PathKind::File:
            switch (copyIntoMemory(why)) {
                case OpenResult::Ok:
                    return;
                case OpenResult::Damaged:
                    unreadable_ = true;
                    logLine("prefs store " + where + " is damaged (" + why + "); it is left as it is");
                    break;
                default:
                    unreadable_ = true;
                    logLine("cannot read prefs store " + where + ": " + why);
                    break;
            }
            break;
    }
    openEmptyMemory();
}

PrefsStore::OpenResult PrefsStore::copyIntoMemory(std::string& why) {
    std::error_code ec;
    const std::filesystem::path wal = path_.string() + "-wal";
    const bool walHasFrames =
        std::filesystem::is_regular_file(wal, ec) && std::filesystem::file_size(wal, ec) > 0;
    OpenResult result = OpenResult::Unusable;
    // Writes that a killed run left in a WAL can only be read through SQLite's shared-memory index,
    // which it would make beside the save: the file and its WAL are read from a private copy.
    if (walHasFrames) {
        std::string copyWhy;
        if (ScratchCopy copy(path_); copy.ok(copyWhy)) {
            sqlite3* src = nullptr;
            if (sqlite3_open_v2(copy.file().c_str(), &src, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
                result = readInto(src, why);
            } else {
                why = src ? sqlite3_errmsg(src) : "out of memory";
            }
            sqlite3_close(src);
        } else {
            why = copyWhy;
        }
    }
    // Without a WAL the main file is the whole store, and immutable reads it without taking a lock
    // or making anything beside it. Where the copy could not be read, the main file alone is read.
    if (result == OpenResult::Unusable) {
        sqlite3* src = nullptr;
        if (sqlite3_open_v2(fileUri(path_, "immutable=1").c_str(), &src,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            result = readInto(src, why);
        } else {
            why = src ? sqlite3_errmsg(src) : "out of memory";
        }
        sqlite3_close(src);
    }
    if (result != OpenResult::Ok) return result;
    sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);  // an empty file has no table yet
    prepareStatements();
    return list_ ? OpenResult::Ok : OpenResult::Unusable;
}

PrefsStore::OpenResult PrefsStore::readInto(sqlite3* src, std::string& why) {
    sqlite3_extended_result_codes(src, 1);
    sqlite3_busy_timeout(src, 2000);
    OpenResult result = validate(src, why);
    if (result != OpenResult::Ok) return result;
    db_ = copyToMemory(src, why);
    return db_ ? OpenResult::Ok : OpenResult::Unusable;
}

PrefsStore::~PrefsStore() {
    closeDb();
}

PrefsStore::OpenResult PrefsStore::openAt(const std::filesystem::path& file, std::string& why) {
    constexpr OpenResult kUnusable = OpenResult::Unusable;
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        return kUnusable;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // Until the file has passed its checks, closing must not checkpoint a leftover WAL into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (OpenResult valid = validate(db_, why); valid != OpenResult::Ok) return valid;
    // SQLite opens a file it may not write read-only without a word; the first write would fail.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "SQLite could open it for reading only";
        return OpenResult::ReadOnly;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // A WAL left with content by an earlier run holds writes that only a checkpoint makes durable.
    std::error_code ec;
    const std::filesystem::path wal = file.string() + "-wal";
    unflushed_ = pathExists(wal) && std::filesystem::file_size(wal, ec) > 0 && !ec;
    // A brand-new file holds no value yet: its switch to WAL and its table are written without
    // waiting for the disk (six syncs otherwise), and the first flush syncs them with the first
    // values. A power cut before that can lose only the empty store, which the next open finds
    // missing or damaged and starts afresh.
    std::vector<std::string> pages;
    if (!collect(db_, "PRAGMA page_count", pages, why)) return failure(db_);
    const bool fresh = !pages.empty() && pages[0] == "0";
    char* err = nullptr;
    auto exec = [&](const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
        why = err ? err : sqlite3_errmsg(db_);
        sqlite3_free(err);
        return false;
    };
    if (fresh && !exec("PRAGMA synchronous=OFF")) return kUnusable;
    unflushed_ = unflushed_ || fresh;
    std::vector<std::string> mode;
    if (!collect(db_, "PRAGMA journal_mode=WAL", mode, why)) return kUnusable;
    if (mode.empty() || mode[0] != "wal") {
        why = "cannot switch to WAL journal";
        return kUnusable;
    }
    if (!exec(kCreateTable)) return kUnusable;
    if (!exec("PRAGMA synchronous=NORMAL")) return kUnusable;
    prepareStatements();
    if (!list_) {
        why = sqlite3_errmsg(db_);
        return kUnusable;
    }
    return OpenResult::Ok;
}

void PrefsStore::moveAside(const std::string& why) {
    std::string stamp = utcStamp();
    std::filesystem::path aside = path_.string() + ".damaged-" + stamp;
    for (int n = 2; pathExists(aside); ++n)
        aside = path_.string() + ".damaged-" + stamp + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(path_, aside, ec);
    if (ec) {
        openInMemory("prefs store " + path_.string() + " is damaged (" + why +
                     ") and cannot be moved aside to " + aside.string() + ": " + ec.message());
        return;
    }
    // A WAL with content belongs to the damaged file: it goes with it, under the name SQLite expects.
    // An empty WAL and the shared-memory index hold nothing and are dropped.
    const std::filesystem::path wal = path_.string() + "-wal";
    if (pathExists(wal) && std::filesystem::file_size(wal, ec) > 0) {
        std::filesystem::rename(wal, aside.string() + "-wal", ec);
    } else {
        std::filesystem::remove(wal, ec);
    }
    std::filesystem::remove(path_.string() + "-shm", ec);
    logLine("prefs store " + path_.string() + " is damaged (" + why + "); moved it aside to " +
            aside.string() + " and started a fresh store");
}

void PrefsStore::openInMemory(const std::string& why) {
    openEmptyMemory();
    keepInMemory(why + "; progress is kept in memory only for this run");
}

void PrefsStore::openEmptyMemory() {
    sqlite3_open(":memory:", &db_);
    sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    prepareStatements();
}

void PrefsStore::keepInMemory(std::string line) {
    persistent_ = false;
    memoryOnlyReason_ = std::move(line);
    logLine(memoryOnlyReason_);
}

void PrefsStore::fallBackToMemory(const std::string& why) {
    // A batch's writes so far are dropped from the file (it keeps what it had before the batch,
    // which a copy can read) and written again in memory.
    const bool carryBatch = batchOpen_;
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    batchOpen_ = false;
    std::string copyWhy;
    sqlite3* mem = copyToMemory(db_, copyWhy);
    std::string carried;
    if (!mem) {
        carried = "; the values written before could not be carried over (" + copyWhy + ")";
        sqlite3_open(":memory:", &mem);
        sqlite3_exec(mem, kCreateTable, nullptr, nullptr, nullptr);
    }
    // Not even the checkpoint that a close runs: from here on the file is left as it is, and what
    // its WAL holds is read back by the next open.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    closeDb();
    db_ = mem;
    prepareStatements();
    keepInMemory("cannot write prefs store " + path_.string() + ": " + why + carried +
                 "; from now on progress is kept in memory only for this run");
    if (carryBatch) {
        for (const PendingChange& c : batchLog_) apply(c);
    }
    batchLog_.clear();
}

void PrefsStore::prepareStatements() {
    auto prep = [this](const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
    };
    // list_ last: the caller takes its presence as "all prepared".
    if (prep("SELECT type, value FROM prefs WHERE key = ?1", &select_) &&
        prep("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
             &upsert_) &&
        prep("DELETE FROM prefs WHERE key = ?1", &delete_) && prep("DELETE FROM prefs", &deleteAll_))
        prep("SELECT key, type, value FROM prefs ORDER BY key", &list_);
}

void PrefsStore::closeDb() {
    for (sqlite3_stmt** s : {&select_, &upsert_, &delete_, &deleteAll_, &list_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

void PrefsStore::logLine(const std::string& text) const {
    if (log_) {
        log_(text);
    } else {
        std::cerr << text << '\n';
    }
}

std::optional<PrefsStore::Row> PrefsStore::decodeRow(sqlite3_stmt* stmt, int col,
                                                     std::string_view key) const {
    auto type = parseType(columnText(stmt, col));
    const int vc = col + 1;
    int storage = sqlite3_column_type(stmt, vc);
    auto reject = [&](const char* what) {
        logLine("prefs store: key " + std::string(key) + " holds " + what + "; it reads as absent");
        return std::nullopt;
    };
    if (!type) return reject("an unknown type");
    switch (*type) {
        case PrefsType::Int: {
            if (storage != SQLITE_INTEGER) return reject("a value that is not an integer");
            sqlite3_int64 v = sqlite3_column_int64(stmt, vc);
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                return reject("an integer outside the 32-bit range");
            return Row{*type, static_cast<std::int32_t>(v)};
        }
        case PrefsType::Float: {
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER)
                return reject("a value that is not a number");
            double v = sqlite3_column_double(stmt, vc);
            if (std::isnan(v) || (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()))
                return reject("a number outside the float range");
            return Row{*type, static_cast<float>(v)};
        }
        case PrefsType::String:
            if (storage != SQLITE_TEXT && storage != SQLITE_BLOB) return reject("a value that is not text");
            return Row{*type, columnText(stmt, vc)};
    }
    return std::nullopt;
}

std::optional<PrefsStore::Row> PrefsStore::readRow(std::string_view key) const {
    if (!select_) return std::nullopt;
    bindText(select_, 1, key);
    std::optional<Row> row;
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        row = decodeRow(select_, 0, key);
    } else if (rc != SQLITE_DONE) {
        logLine("prefs store: cannot read key " + std::string(key) + ": " + sqlite3_errmsg(db_));
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return row;
}

std::int32_t PrefsStore::getInt(std::string_view key, std::int32_t fallback) const {
    auto row = readRow(key);
    return row && row->type == PrefsType::Int ? std::get<std::int32_t>(row->value) : fallback;
}

float PrefsStore::getFloat(std::string_view key, float fallback) const {
    auto row = readRow(key);
    return row && row->type == PrefsType::Float ? std::get<float>(row->value) : fallback;
}

std::string PrefsStore::getString(std::string_view key, std::string_view fallback) const {
    auto row = readRow(key);
    return row && row->type == PrefsType::String ? std::get<std::string>(std::move(row->value))
                                                 : std::string(fallback);
}

bool PrefsStore::hasKey(std::string_view key) const {
    if (!select_) return false;
    bindText(select_, 1, key);
    bool found = sqlite3_step(select_) == SQLITE_ROW;
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return found;
}

void PrefsStore::change(sqlite3_stmt* PrefsStore::*which, std::string_view key, const char* what,
                        const std::function<void(sqlite3_stmt*)>& bind) {
    if (batchDepth_ > 0 && persistent_ && !batchOpen_) {
        // IMMEDIATE: the write lock is taken now, so the commit cannot fail on a reader's lock.
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
            batchOpen_ = true;
        } else {
            fallBackToMemory("a batch of writes could not start (" + std::string(sqlite3_errmsg(db_)) + ")");
        }
    }
    // Two rounds at most: the file, then memory after the file failed.
    for (int round = 0; round < 2; ++round) {
        sqlite3_stmt* stmt = this->*which;
        if (!stmt) return;
        bind(stmt);
        const int rc = sqlite3_step(stmt);
        const std::string err = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc == SQLITE_DONE) {
            unflushed_ = unflushed_ || persistent_;
            if (persistent_ && !batchOpen_) ++commits_;
            return;
        }
        if (!persistent_) {
            logLine("prefs store: cannot " + std::string(what) + " key " + std::string(key) + ": " + err);
            return;
        }
        fallBackToMemory("the " + std::string(what) + " of key " + std::string(key) + " failed (" + err +
                         ")");
    }
}

void PrefsStore::setInt(std::string_view key, std::int32_t value) {
    perform({PendingChange::Op::Write, std::string(key), PrefsType::Int, value});
}

void PrefsStore::setFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        logLine("prefs store: key " + std::string(key) + " not written: NaN is not a storable float");
        return;
    }
    perform({PendingChange::Op::Write, std::string(key), PrefsType::Float, value});
}

void PrefsStore::setString(std::string_view key, std::string_view value) {
    perform({PendingChange::Op::Write, std::string(key), PrefsType::String, std::string(value)});
}

void PrefsStore::deleteKey(std::string_view key) {
    perform({PendingChange::Op::Delete, std::string(key), PrefsType::Int, 0});
}

void PrefsStore::deleteAll() {
    perform({PendingChange::Op::DeleteAll, {}, PrefsType::Int, 0});
}

bool PrefsStore::flush() {
    if (batchDepth_ > 0) {
        flushWanted_ = true;
        return false;
    }
    if (!db_ || !persistent_) return false;
    if (!unflushed_) return true;  // nothing written since the last checkpoint: no sync to wait for
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        logLine("prefs store: flush of " + path_.string() + " failed: " + sqlite3_errmsg(db_));
        return false;
    }
    unflushed_ = false;
    return true;
}

void PrefsStore::perform(PendingChange c) {
    apply(c);
    // Only a batch still on the file needs its writes again, should it fall back to memory later;
    // a fall-back during this change has carried the batch over already.
    if (batchDepth_ > 0 && persistent_) batchLog_.push_back(std::move(c));
}

void PrefsStore::apply(const PendingChange& c) {
    switch (c.op) {
        case PendingChange::Op::Write:
            change(&PrefsStore::upsert_, c.key, "write", [&c](sqlite3_stmt* s) {
                bindText(s, 1, c.key);
                bindText(s, 2, prefsTypeName(c.type));
                if (const auto* i = std::get_if<std::int32_t>(&c.value)) {
                    sqlite3_bind_int64(s, 3, *i);
                } else if (const auto* f = std::get_if<float>(&c.value)) {
                    sqlite3_bind_double(s, 3, *f);
                } else {
                    bindText(s, 3, std::get<std::string>(c.value));
                }
            });
            break;
        case PendingChange::Op::Delete:
            change(&PrefsStore::delete_, c.key, "delete", [&c](sqlite3_stmt* s) { bindText(s, 1, c.key); });
            break;
        case PendingChange::Op::DeleteAll:
            change(&PrefsStore::deleteAll_, "(all)", "delete", [](sqlite3_stmt*) {});
            break;
    }
}

void PrefsStore::beginBatch() {
    ++batchDepth_;
}

void PrefsStore::endBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    if (batchOpen_) {
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
            batchOpen_ = false;
            ++commits_;
        } else {
            fallBackToMemory("the commit of a batch of writes failed (" + std::string(sqlite3_errmsg(db_)) +
                             ")");
        }
    }
    batchLog_.clear();
    if (flushWanted_) {
        flushWanted_ = false;
        flush();
    }
}

PrefsStore::Batch::Batch(PrefsStore& store) : store_(store) {
    store_.beginBatch();
}

PrefsStore::Batch::~Batch() {
    store_.endBatch();
}

void PrefsStore::setThrowaway() {
    if (db_ && persistent_) sqlite3_exec(db_, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
}

std::vector<PrefsEntry> PrefsStore::entries() const {
    std::vector<PrefsEntry> out;
    if (!list_) return out;
    while (sqlite3_step(list_) == SQLITE_ROW) {
        std::string key = columnText(list_, 0);
        if (auto row = decodeRow(list_, 1, key))
            out.push_back({std::move(key), row->type, std::move(row->value)});
    }
    sqlite3_reset(list_);
    return out;
}

}  // namespace haulroad
