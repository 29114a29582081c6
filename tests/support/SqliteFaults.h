// Faults injected under SQLite for the tests of the stores that trust it: a file-system layer
// (registered as SQLite's default, wrapping the one it had) that fails the Nth read, write, sync or
// lock of any file, and an allocator (wrapping SQLite's own) that fails the Nth allocation. Each
// counts what it saw, so a clean run tells how many N there are to try. One of each at a time.
#pragma once

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace haulroad::test {

/// The N to try of `total` operations seen in a clean run: by default the first `first` (where
/// opening and the first writes are) and an even spread of `spread` over the rest; with
/// HAULROAD_FAULTS=all every one. HAULROAD_FAULT_SHARD=i/k keeps every k-th of them from the i-th
/// (0-based), so that several processes can share the work.
std::vector<std::int64_t> faultNumbers(std::int64_t total, std::int64_t first = 12, std::int64_t spread = 24);

/// The file operations a fault can hit. Lock covers the file's own locks and the WAL index's.
enum class IoOp { Read, Write, Sync, Lock };
inline constexpr std::array<IoOp, 4> kIoOps = {IoOp::Read, IoOp::Write, IoOp::Sync, IoOp::Lock};
std::string_view ioOpName(IoOp op);

/// While it lives, every database SQLite opens by default goes through it. Not thread-safe: the
/// stores under test run on one thread.
class SqliteIoFaults {
  public:
    SqliteIoFaults();
    ~SqliteIoFaults();
    SqliteIoFaults(const SqliteIoFaults&) = delete;
    SqliteIoFaults& operator=(const SqliteIoFaults&) = delete;

    /// Counts start again at zero; the `nth` (from 1) operation of kind `op` fails with SQLite's
    /// I/O error for it, and with `sticky` every later one of that kind too (a disk that died).
    /// nth 0 fails nothing and only counts.
    void arm(IoOp op, std::int64_t nth, bool sticky = false);
    void disarm() { arm(IoOp::Read, 0); }

    std::int64_t count(IoOp op) const { return counts_[static_cast<std::size_t>(op)]; }
    /// How many operations were failed since arm().
    std::int64_t faultsHit() const { return hits_; }

    /// For the shim's callbacks: whether this operation fails; counts it.
    bool failNow(IoOp op);

  private:
    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    std::array<std::int64_t, 4> counts_{};
    std::int64_t hits_ = 0;
    IoOp op_ = IoOp::Read;
    std::int64_t nth_ = 0;
    bool sticky_ = false;
};

/// While it lives, SQLite allocates through it: SQLite is shut down and started again around it
/// (no connection may be open when it is made or destroyed).
class SqliteAllocFaults {
  public:
    SqliteAllocFaults();
    ~SqliteAllocFaults();
    SqliteAllocFaults(const SqliteAllocFaults&) = delete;
    SqliteAllocFaults& operator=(const SqliteAllocFaults&) = delete;

    /// Counts start again at zero; the `nth` (from 1) allocation or growth fails, and with `sticky`
    /// every later one too. nth 0 fails nothing and only counts.
    void arm(std::int64_t nth, bool sticky = false);
    void disarm() { arm(0); }

    std::int64_t count() const { return count_; }
    std::int64_t faultsHit() const { return hits_; }

    bool failNow();
    const sqlite3_mem_methods& real() const { return real_; }

  private:
    sqlite3_mem_methods real_{};
    std::int64_t count_ = 0;
    std::int64_t hits_ = 0;
    std::int64_t nth_ = 0;
    bool sticky_ = false;
};

}  // namespace haulroad::test
