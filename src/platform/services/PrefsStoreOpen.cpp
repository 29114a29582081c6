// Opening the prefs store: the file is checked before it is used, so a damaged or foreign file is
// moved aside untouched instead of being repaired in place or overwritten; a file that cannot be
// written is read into memory; a disk too full to open the file is tried again later.
#include <sqlite3.h>

#include <cstdlib>
#include <system_error>

#include "platform/services/PrefsFileProbe.h"
#include "platform/services/PrefsSqlite.h"
#include "platform/services/PrefsStore.h"

namespace haulroad {
using namespace prefs_file;
using prefs_sqlite::kCreateTable;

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

// Whether the path can take a store that writes; when it cannot, the store is opened in memory here
// (with the file's values where they can be read) and false is returned.
bool PrefsStore::pathTakesWrites() {
    std::string why;
    const std::string where = path_.string();
    switch (inspect(path_, why)) {
        case PathKind::Broken:
        case PathKind::NotAFile:
            unreadable_ = true;
            openInMemory("cannot use prefs store " + where + ": " + why + "; it is left as it is");
            return false;
        case PathKind::Missing: {
            std::error_code ec;
            if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
            if (!folderWritable(folderOf(path_))) {
                openInMemory("cannot create prefs store " + where + ": its folder " +
                             folderOf(path_).string() +
                             (ec ? " cannot be made (" + ec.message() + ")" : " cannot be written"));
                return false;
            }
            return true;
        }
        case PathKind::File:
            break;
    }
    if (mayWrite(path_) && folderWritable(folderOf(path_))) return true;
    const std::string what = !mayWrite(path_) ? "the file is read-only"
                                              : "its folder " + folderOf(path_).string() + " is read-only";
    OpenResult copied = copyIntoMemory(why);
    if (copied == OpenResult::Ok) {
        keepInMemory("prefs store " + where + " cannot be written (" + what +
                     "); its values are read, and this run's progress is kept in memory only");
        return false;
    }
    unreadable_ = true;
    openInMemory("prefs store " + where + " cannot be written (" + what + ") and " +
                 (copied == OpenResult::Damaged ? "is damaged (" : "cannot be read (") + why +
                 "); it is left as it is");
    return false;
}

void PrefsStore::openReadWrite() {
    if (!pathTakesWrites()) return;
    std::string why;
    const std::string where = path_.string();
    switch (headerFault(path_, why)) {
        case HeaderFault::NewerWriter:
            replaceDamaged(why, true);
            return;
        case HeaderFault::UnknownSchemaFormat:
            replaceDamaged(why, false);
            return;
        case HeaderFault::None:
            break;
    }

    OpenResult opened = openAt(path_, why);
    if (opened == OpenResult::Ok) return;
    const int code = openFault_ != 0 ? openFault_ : db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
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
    if (opened == OpenResult::Unusable && lackOfRoom(code)) {
        waitForRoom(why);
        return;
    }
    if (opened == OpenResult::Unusable) {
        unreadable_ = pathExists(path_);
        openInMemory("cannot open prefs store " + where + ": " + why);
        return;
    }
    replaceDamaged(why, false);
}

void PrefsStore::replaceDamaged(const std::string& why, bool carryValues) {
    // A file whose values SQLite can still read (only its header is off) gives them to the fresh
    // store, so the player keeps the progress; the file itself is kept aside as it was.
    std::vector<PrefsEntry> kept;
    std::string readWhy;
    if (carryValues && copyIntoMemory(readWhy) == OpenResult::Ok) kept = entries();
    closeDb();
    moveAside(why, kept.empty() ? "" : "; its values were carried over");
    std::string freshWhy;
    if (persistent_ && openAt(path_, freshWhy) != OpenResult::Ok) {
        closeDb();
        openInMemory("cannot create a fresh store at " + path_.string() + ": " + freshWhy);
    }
    Batch all(*this);
    for (PrefsEntry& e : kept)
        perform({PendingChange::Op::Write, std::move(e.key), e.type, std::move(e.value)});
}

void PrefsStore::waitForRoom(const std::string& why) {
    // The file is sound; the disk only has no room for what opening it writes (its WAL), or a read
    // or memory failed for a moment. Its values are read now and what the run changes is written
    // once there is room (reopen()).
    const std::string where = path_.string();
    std::string readWhy;
    if (pathExists(path_) && copyIntoMemory(readWhy) != OpenResult::Ok) {
        // Neither written nor read: what the run changes would start from defaults, and writing it
        // over the file later would lose what the file holds. The file is left as it is.
        closeDb();
        unreadable_ = true;
        openInMemory("cannot open prefs store " + where + " for writing (" + why + ") nor read it (" +
                     readWhy + "); it is left as it is");
        return;
    }
    const bool exists = db_ != nullptr;
    if (!exists) openEmptyMemory();
    retryable_ = true;
    keepInMemory("prefs store " + where + " cannot be opened for writing (" + why + "); " +
                 (exists ? "its values are read, and " : "") +
                 "this run's progress is kept in memory until it can be written (tried again at each "
                 "scene load)");
}

bool PrefsStore::reopen() {
    ++changes_;
    if (persistent_) return true;
    if (!retryable_ || batchDepth_ > 0) return false;
    const PathKind kind = [this] {
        std::string why;
        return inspect(path_, why);
    }();
    if (kind == PathKind::File ? !mayWrite(path_) : kind != PathKind::Missing) return false;
    if (!folderWritable(folderOf(path_))) return false;
    // The memory copy stays aside until the file has taken every change made meanwhile.
    finalizeStatements();
    sqlite3* mem = db_;
    db_ = nullptr;
    std::string why;
    if (openAt(path_, why) != OpenResult::Ok || !writeUnsaved()) {
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        closeDb();
        db_ = mem;
        prepareStatements();
        return false;
    }
    sqlite3_close(mem);
    persistent_ = true;
    retryable_ = false;
    unreadable_ = false;
    memoryOnlyReason_.clear();
    unsaved_.clear();
    unsavedDeleteAll_ = false;
    logLine("prefs store " + path_.string() +
            " can be written again; the progress kept in memory meanwhile is saved");
    return true;
}

bool PrefsStore::writeUnsaved() {
    if (unsaved_.empty() && !unsavedDeleteAll_) return true;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    std::string err;
    bool ok = !unsavedDeleteAll_ || step({PendingChange::Op::DeleteAll, {}, PrefsType::Int, 0}, err);
    for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) ok = step(it->second, err);
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        ++commits_;
        unflushed_ = true;
        return true;
    }
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void PrefsStore::keepUnsaved(const PendingChange& c) {
    if (c.op == PendingChange::Op::DeleteAll) {
        unsaved_.clear();
        unsavedDeleteAll_ = true;
        return;
    }
    unsaved_.insert_or_assign(c.key, c);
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

PrefsStore::OpenResult PrefsStore::openAt(const std::filesystem::path& file, std::string& why) {
    constexpr OpenResult kUnusable = OpenResult::Unusable;
    openFault_ = 0;
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        openFault_ = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
        return kUnusable;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // Until the file has passed its checks, closing must not checkpoint a leftover WAL into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (OpenResult valid = validate(db_, why, &openFault_); valid != OpenResult::Ok) return valid;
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

void PrefsStore::moveAside(const std::string& why, const std::string& carried) {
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
            aside.string() + " and started a fresh store" + carried);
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
    // With the file's values in memory, what the run changes from here on can be written to the
    // file once it takes writes again (a passing fault, room made on the disk): reopen() tries at
    // each scene load and when the store closes. Not after a failed read: what the game wrote
    // then may come from a default it was given instead of the stored value.
    retryable_ = mem != nullptr && !readFailed_;
    if (!mem) {
        carried = "; the values written before could not be carried over (" + copyWhy + ")";
        unreadable_ = true;
        sqlite3_open(":memory:", &mem);
        sqlite3_exec(mem, kCreateTable, nullptr, nullptr, nullptr);
    }
    // Not even the checkpoint that a close runs: the file is left as it is until it is tried
    // again, and what its WAL holds is read back by the next open.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    closeDb();
    db_ = mem;
    prepareStatements();
    keepInMemory("cannot write prefs store " + path_.string() + ": " + why + carried +
                 (retryable_
                      ? "; from now on progress is kept in memory until it can be written (tried again at "
                        "each scene load and when the game closes)"
                      : "; from now on progress is kept in memory only for this run"));
    if (carryBatch) {
        for (const PendingChange& c : batchLog_) {
            apply(c);
            if (retryable_) keepUnsaved(c);
        }
    }
    batchLog_.clear();
}

}  // namespace haulroad
