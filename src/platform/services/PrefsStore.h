// The persistent key-value preferences store: 32-bit ints, 32-bit floats and strings in one SQLite
// table, one row per key with its type. Every write is its own committed transaction, unless it is
// made inside a Batch: then the batch's writes are committed together.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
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

    /// ReadWrite is the game's store. ReadOnly only looks: it never creates, changes or moves a
    /// file, and what it is given to write stays in memory. Scratch is a run's own store that
    /// nothing keeps (a scenario run given no store): it starts empty in memory, makes no file
    /// (the path is only its name) and logs nothing; persistent() is false.
    enum class Access { ReadWrite, ReadOnly, Scratch };

    /// ($XDG_DATA_HOME, else ~/.local/share)/haulroad/prefs.db; the current folder if neither is known.
    static std::filesystem::path defaultPath();

    /// Opens the store at `path`, creating the file and its folders. A damaged file (one SQLite calls
    /// malformed, whose header it cannot use for writing or names a format it does not know), or a
    /// database that is not a prefs store, is moved aside beside it (name.damaged-YYYYMMDDTHHMMSS)
    /// and a fresh store starts; `log` receives one line naming both paths. Where only the header is
    /// off and the values can still be read, the fresh store starts with them.
    ///
    /// Whether the file can be written is found out here, not at the first write. A file that can
    /// be read but not written (no write permission on it or its folder, a read-only file system,
    /// an immutable file) is copied into memory and never touched again: the run goes on with its
    /// values and keeps its own writes in memory. A file with no write permission bit for anyone
    /// counts as read-only even for root, who could write it anyway: the player asked for it to
    /// stay as it is. A path that cannot be used at all (a folder, a symlink loop, no folder can be
    /// made, another process holds it locked) is left alone and the store starts empty in memory.
    /// A disk with no room for what opening the file writes keeps the file's values in memory, and
    /// reopen() tries the file again. Each way `log` receives one line saying so, and
    /// memoryOnlyReason() keeps it. Never throws.
    explicit PrefsStore(std::filesystem::path path, LogFn log = {}, Access access = Access::ReadWrite);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    const std::filesystem::path& path() const { return path_; }
    /// False when writes stay in memory: the file could not be written at open, a write failed
    /// later (disk full, the file made read-only while running), or the store is ReadOnly.
    bool persistent() const { return persistent_; }
    /// The line that said why progress is kept in memory only; empty while persistent (and for a
    /// ReadOnly store, which never meant to write).
    const std::string& memoryOnlyReason() const { return memoryOnlyReason_; }
    /// True when a file is at the path but none of its values could be read (damaged and left in
    /// place, a folder, a symlink loop, locked): the store started empty beside it.
    bool unreadable() const { return unreadable_; }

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

    /// Makes every committed write durable on disk (a full WAL checkpoint, synced); with nothing
    /// written since the last one (nor left in the WAL by an earlier run) there is nothing to sync.
    /// Writes are already safe from a killed process without it; this guards against power loss.
    /// False when the writes are not on disk: the store is in memory, the checkpoint failed, or a
    /// batch is open (the flush then runs when it ends).
    bool flush();

    /// For a store that is deleted when the run ends (a scenario run's own scratch store): from
    /// here on nothing waits for the disk, flushes included. Every write still reaches the file,
    /// so what the run reads back is the same.
    void setThrowaway();

    /// For a store that went into memory because the disk had no room to open the file for writing:
    /// tries the file again and, once it opens, writes every change the run made meanwhile in one
    /// commit and goes on there (one log line says so). A retry that fails again says nothing. Any
    /// other store in memory (read-only, unusable, ReadOnly access, Scratch) stays as it is. Not
    /// inside a batch. True when the store is on its file afterwards. The game calls it at each
    /// scene load.
    bool reopen();

    /// Writes made while a Batch lives are committed together when the store's outermost batch
    /// ends: a process killed before then keeps none of them, one killed after keeps them all. A
    /// purchase (coins taken, the item given) is one batch, so no kill can take the coins and leave
    /// the item out. Reads inside see the batch's writes; a flush asked for inside runs at the end.
    /// Batches nest; the store must outlive its batches.
    class Batch {
      public:
        explicit Batch(PrefsStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        PrefsStore& store_;
    };

    /// How many commits the file has taken: a write outside a batch is one, a batch that wrote is
    /// one. Nothing kept in memory counts.
    std::int64_t commits() const { return commits_; }
    /// Moves with every write or delete asked of the store (in a batch or not, to the file or to
    /// memory), whenever it reopens and whenever a read fails (the reader got a default): a reader
    /// that keeps a value may keep it while this stands.
    std::uint64_t changes() const { return changes_; }

    /// Every readable row, ordered by key. Rows whose value does not fit their type are left out
    /// with a log line.
    std::vector<PrefsEntry> entries() const;

    /// How opening a file went: fine, a damaged file to move aside, a file that cannot be used now
    /// (locked, unreadable) and is left alone, or a good file that cannot be written.
    enum class OpenResult { Ok, Damaged, Unusable, ReadOnly };

  private:
    struct Row {
        PrefsType type;
        std::variant<std::int32_t, float, std::string> value;
    };

    void openReadWrite();
    bool pathTakesWrites();
    void replaceDamaged(const std::string& why, bool carryValues);
    void waitForRoom(const std::string& why);
    void openReadOnly();
    OpenResult openAt(const std::filesystem::path& file, std::string& why);
    /// Copies the file's values into a store in memory without writing anything beside it.
    OpenResult copyIntoMemory(std::string& why);
    OpenResult readInto(sqlite3* src, std::string& why);
    void moveAside(const std::string& why, const std::string& carried = {});
    void openInMemory(const std::string& why);
    void openEmptyMemory();
    /// After a write failed on the file: the values so far move into memory, and so do all later
    /// writes. Says so once.
    void fallBackToMemory(const std::string& why);
    /// After a failed read: SQLite may have rolled an open batch back with it (it does so on some
    /// errors, running out of memory among them); a read tried again would then give the values
    /// from before the batch, and the batch's later writes would each commit alone. The batch then
    /// goes on in memory, whole, as after a failed write.
    void rescueBatch(const std::string& what) const;
    void keepInMemory(std::string line);
    void prepareStatements();
    void finalizeStatements();
    void closeDb();
    std::optional<Row> readRow(std::string_view key) const;
    /// Steps the lookup of `key` (tried twice), decoding its row into `row` when given; the SQLite
    /// result of the last step.
    int lookUp(std::string_view key, std::optional<Row>* row) const;
    std::optional<Row> decodeRow(sqlite3_stmt* stmt, int col, std::string_view key) const;
    void logLine(const std::string& text) const;

    /// A write or a deletion. Inside a batch on the file it is kept until the batch commits, so that
    /// a store that falls back to memory half-way through can carry it over.
    struct PendingChange {
        enum class Op { Write, Delete, DeleteAll };
        Op op = Op::Write;
        std::string key;
        PrefsType type = PrefsType::Int;
        std::variant<std::int32_t, float, std::string> value;
    };
    /// Applies `change` and keeps it while a batch on the file needs it.
    void perform(PendingChange change);
    /// Runs the change; a failure on the file moves the store into memory and runs it there, so
    /// the value written stays readable.
    void apply(const PendingChange& change);
    /// Runs the change's statement once on the database in use; false (with `err`) if it failed.
    bool step(const PendingChange& change, std::string& err);
    /// A change made while the store waits for room, kept (the last one per key) for reopen().
    void keepUnsaved(const PendingChange& change);
    bool writeUnsaved();
    void beginBatch();
    void endBatch();

    std::filesystem::path path_;
    LogFn log_;
    Access access_;
    bool persistent_ = true;
    bool unreadable_ = false;
    bool unflushed_ = false;  // committed writes on the file that no checkpoint has synced yet
    std::string memoryOnlyReason_;
    mutable std::uint64_t changes_ = 0;
    std::int64_t commits_ = 0;
    int batchDepth_ = 0;
    bool batchOpen_ = false;    // the file has an open transaction holding the batch's writes
    bool flushWanted_ = false;  // a flush asked for inside a batch
    std::vector<PendingChange> batchLog_;
    bool retryable_ = false;  // in memory for lack of room: reopen() may bring it back to the file
    int openFault_ = 0;       // the SQLite code of the last failure of openAt(), when it had one
    /// A read of the file failed twice: the next write moves the store into memory for good, since
    /// it may come from the default the read gave in place of the stored value.
    mutable bool readFailed_ = false;
    std::map<std::string, PendingChange> unsaved_;
    bool unsavedDeleteAll_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* list_ = nullptr;
};

}  // namespace haulroad
