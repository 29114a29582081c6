// What the prefs store finds out about its file before and while SQLite opens it: what is at the
// path, whether it may be written, whether its header is one SQLite can use for writing, and
// whether the database in it is a sound prefs store.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/PrefsStore.h"

namespace haulroad::prefs_file {

/// "YYYYMMDDTHHMMSS" in UTC, for the name a damaged file is moved aside to.
std::string utcStamp();
bool pathExists(const std::filesystem::path& p);
std::filesystem::path folderOf(const std::filesystem::path& p);

/// access() sees permissions, read-only file systems and immutable files. Root passes the permission
/// part on any mode, so for root a file or folder with no write bit for anyone counts as read-only:
/// someone made it so on purpose, and the store honours that rather than writing over it.
bool mayWrite(const std::filesystem::path& p);
bool folderWritable(const std::filesystem::path& p);

/// What is at the store's path before SQLite is let near it: SQLite would open a folder or a symlink
/// loop as an empty database and only fail later, with a less telling message.
enum class PathKind { Missing, File, NotAFile, Broken };
PathKind inspect(const std::filesystem::path& p, std::string& why);

/// What the file's 100-byte header says that SQLite would not call damaged itself: a write version
/// above what it writes makes it open the file read-only without a word, and a schema format above
/// what it reads makes every statement fail as an "unsupported file format".
enum class HeaderFault { None, NewerWriter, UnknownSchemaFormat };
HeaderFault headerFault(const std::filesystem::path& p, std::string& why);

/// A "file:" URI naming `p`, every byte outside the unreserved set percent-encoded so that no '?'
/// or '#' in a folder name is taken for a query.
std::string fileUri(const std::filesystem::path& p, std::string_view query);

/// A store file and its WAL copied into a private temporary folder, removed again at the end.
class ScratchCopy {
  public:
    explicit ScratchCopy(const std::filesystem::path& store);
    ~ScratchCopy();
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

/// Copies every page of `from` into a fresh in-memory database; null (with `why`) if that fails.
sqlite3* copyToMemory(sqlite3* from, std::string& why);

/// Runs one statement that returns rows of one text column, collecting them; false on any error.
bool collect(sqlite3* db, const char* sql, std::vector<std::string>& out, std::string& why);

/// How the last failure on `db` counts: corrupt or not a database is damage; a locked or unreadable
/// file is not ours to move.
PrefsStore::OpenResult failure(sqlite3* db);

/// The file must pass an integrity check and hold either nothing at all or our prefs table. A page
/// that cannot be read (twice) makes it Unusable, not Damaged; `code`, when given, gets the SQLite
/// code of any failure.
PrefsStore::OpenResult validate(sqlite3* db, std::string& why, int* code = nullptr);

/// True when `code` (an SQLite result code) says the disk had no room or failed to take a write or
/// a read, or memory ran out: worth trying again later, unlike a permission or a lock.
bool lackOfRoom(int code);

}  // namespace haulroad::prefs_file
