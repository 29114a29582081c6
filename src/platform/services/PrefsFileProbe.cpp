// Probing the prefs store's file (see PrefsFileProbe.h).
#include "platform/services/PrefsFileProbe.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

#include "platform/services/PrefsSqlite.h"

namespace haulroad::prefs_file {

using prefs_sqlite::columnText;

// Answers what is at a prefs store's path, whether it may be written and whether its content is a
// sound store. Path checks ask the file system, the header check reads raw bytes, and validate()
// asks SQLite through collect(), grading a failed query with failure(). The functions share no
// state. Those that take a `why` write it only when something is wrong, so it has a meaning only
// beside a failing result.
std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    // Fifteen characters, so the buffer has room. Two calls within one second give the same text.
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &tm);
    return buf;
}

// Follows symlinks, so a dangling link counts as absent. An error while looking also gives false,
// as the error code is dropped.
bool pathExists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

// "a/prefs.db" gives "a"; a bare "prefs.db" has no parent, so "." names the current folder.
std::filesystem::path folderOf(const std::filesystem::path& p) {
    return p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
}

bool mayWrite(const std::filesystem::path& p) {
    if (::access(p.c_str(), W_OK) != 0) return false;
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return false;
    // For root, mode 0444 gives false and 0644 gives true; for another user the access() answer
    // stands.
    return ::geteuid() != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

bool folderWritable(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec) && mayWrite(p);
}

PathKind inspect(const std::filesystem::path& p, std::string& why) {
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(p, ec);
    // Tested before ec, because status() may set ec for a missing path too; the other order would
    // report a store not yet created as Broken.
    if (st.type() == std::filesystem::file_type::not_found) return PathKind::Missing;
    if (ec) {
        why = ec.message();
        return PathKind::Broken;
    }
    if (st.type() == std::filesystem::file_type::directory) {
        why = "it is a folder, not a file";
        return PathKind::NotAFile;
    }
    // status() follows symlinks, so a link to a regular file passes, while a pipe, socket or
    // device stops here.
    if (st.type() != std::filesystem::file_type::regular) {
        why = "it is not a regular file";
        return PathKind::NotAFile;
    }
    return PathKind::File;
}

std::string fileUri(const std::filesystem::path& p, std::string_view query) {
    std::string uri = "file:";
    static const char* kHex = "0123456789ABCDEF";
    // Unsigned, because a byte above 127 in a signed char would be negative, which neither isalnum
    // nor the kHex index can take. '?' is 0x3F: the high half gives '3', the low half 'F', so
    // "%3F" is appended.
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

ScratchCopy::ScratchCopy(const std::filesystem::path& store) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "haulroad-prefs-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards pattern holds the real folder name. On
    // failure dir_ stays empty and the destructor has nothing to remove.
    if (ec || !::mkdtemp(pattern.data())) {
        why_ = "cannot make a temporary folder";
        return;
    }
    dir_ = pattern;
    file_ = dir_ / "prefs.db";
    std::filesystem::copy_file(store, file_, ec);
    // The WAL can hold commits not yet in the main file. It must keep the database's name plus
    // "-wal", where SQLite looks for it. If there is no WAL to copy, ec is set and the copy counts
    // as failed.
    if (!ec) std::filesystem::copy_file(store.string() + "-wal", file_.string() + "-wal", ec);
    if (ec) why_ = "cannot copy it to read it: " + ec.message();
}

ScratchCopy::~ScratchCopy() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

sqlite3* copyToMemory(sqlite3* from, std::string& why) {
    sqlite3* mem = nullptr;
    if (sqlite3_open(":memory:", &mem) != SQLITE_OK) {
        why = "out of memory";
        sqlite3_close(mem);
        return nullptr;
    }
    sqlite3_backup* backup = sqlite3_backup_init(mem, "main", from, "main");
    // -1 copies all pages in one step, so anything but SQLITE_DONE, a lock included, is a failure.
    const int rc = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
    if (backup) sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(backup ? from : mem);
        sqlite3_close(mem);
        return nullptr;
    }
    // The caller owns this connection and must close it.
    return mem;
}

// Rows read before a failing step stay in `out`, so use it only when the result is true.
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

PrefsStore::OpenResult failure(sqlite3* db) {
    // The low byte is the primary code: 267, an extended form of SQLITE_CORRUPT, becomes 11. This
    // reads the connection's latest error, so call it before any other statement runs on db.
    int code = sqlite3_errcode(db) & 0xFF;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB ? PrefsStore::OpenResult::Damaged
                                                           : PrefsStore::OpenResult::Unusable;
}

namespace {

/// The failure an integrity_check line names for a page it could not get ("... error code=266"), or 0.
int pageError(const std::string& line) {
    const std::size_t at = line.find("error code=");
    if (at == std::string::npos) return 0;
    // atoi stops at the first non-digit, so "error code=266" gives 266.
    return std::atoi(line.c_str() + at + std::strlen("error code="));
}

}  // namespace

PrefsStore::OpenResult validate(sqlite3* db, std::string& why, int* code) {
    using R = PrefsStore::OpenResult;
    auto failed = [&] {
        // Set only when an SQLite call failed; a verdict drawn from the rows, such as a missing
        // prefs table, leaves *code alone.
        if (code) *code = sqlite3_extended_errcode(db);
        return failure(db);
    };
    // The whole check, not the quick one: a key index out of order passes the quick check, and a
    // write through it stores a second row for the key while reads find the first.
    // A page that could not be read (an I/O error, no memory) is reported by the check as one of
    // its findings, not as the statement's failure. That is no damage: moving the file aside for
    // it would throw a sound save away. The check runs once more, since such a fault often passes.
    for (int attempt = 0;; ++attempt) {
        std::vector<std::string> check;
        if (!collect(db, "PRAGMA integrity_check", check, why)) return failed();
        if (check.size() == 1 && check[0] == "ok") break;
        int unread = 0;
        for (const std::string& line : check) {
            const int e = pageError(line);
            // 266 & 0xFF is 10, SQLITE_IOERR, so that page counts as unread. One such line
            // outweighs real damage found in the same check, and the file is not called Damaged on
            // it.
            if (e != 0 && (e & 0xFF) != SQLITE_CORRUPT && (e & 0xFF) != SQLITE_NOTADB) unread = e;
        }
        if (unread == 0) {
            why = check.empty() ? "integrity check failed" : "integrity check failed: " + check[0];
            return R::Damaged;
        }
        if (attempt > 0) {
            why = std::string("a page of it could not be read (") + sqlite3_errstr(unread) + ")";
            if (code) *code = unread;
            return R::Unusable;
        }
    }
    std::vector<std::string> tables;
    if (!collect(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name", tables, why))
        return failed();
    // A database without tables, such as an empty file, is accepted; creating the table is left to
    // others.
    if (tables.empty()) return R::Ok;
    bool hasPrefs = false;
    for (const auto& t : tables) hasPrefs = hasPrefs || t == "prefs";
    if (!hasPrefs) {
        why = "it is a database without a prefs table";
        return R::Damaged;
    }
    std::vector<std::string> columns;
    if (!collect(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", columns, why))
        return failed();
    // Compared in declaration order, so key, value, type would be refused too. Column types and
    // constraints are not looked at.
    if (columns != std::vector<std::string>{"key", "type", "value"}) {
        why = "its prefs table has other columns than key, type, value";
        return R::Damaged;
    }
    return R::Ok;
}

HeaderFault headerFault(const std::filesystem::path& p, std::string& why) {
    std::array<unsigned char, 100> header{};
    std::ifstream in(p, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return HeaderFault::None;
    // Not an SQLite file at all, or one too short to have a header: SQLite itself calls it damaged.
    static constexpr char kMagic[] = "SQLite format 3";
    // std::end takes in the literal's closing NUL, so all 16 bytes of the signature are compared.
    if (!std::equal(std::begin(kMagic), std::end(kMagic), header.begin())) return HeaderFault::None;
    if (header[18] > 2) {
        why = "its header marks it for a newer writer (write version " + std::to_string(header[18]) + ")";
        return HeaderFault::NewerWriter;
    }
    // A big-endian number: bytes 0, 0, 0, 4 give 4. Each byte is widened first, so that a high bit
    // shifted by 24 does not land in an int's sign.
    const std::uint32_t schemaFormat = (std::uint32_t{header[44]} << 24) | (std::uint32_t{header[45]} << 16) |
                                       (std::uint32_t{header[46]} << 8) | std::uint32_t{header[47]};
    if (schemaFormat > 4) {
        why = "its header names schema format " + std::to_string(schemaFormat) + ", which no reader knows";
        return HeaderFault::UnknownSchemaFormat;
    }
    return HeaderFault::None;
}

bool lackOfRoom(int code) {
    // Drops the extended part, so each kind of I/O error matches: 778, a failed write, becomes 10.
    const int primary = code & 0xFF;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_NOMEM;
}

}  // namespace haulroad::prefs_file
