// The fault layers under SQLite; see SqliteFaults.h. Every call not counted here goes straight to
// the layer below, so a run with nothing armed behaves as SQLite alone.
#include "support/SqliteFaults.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace haulroad::test {
namespace {

// Puts a thin layer under SQLite's file calls and another under its allocator, and makes chosen
// calls fail. The callbacks SQLite uses are plain functions, so these two globals lead them to the
// live fault object; each constructor sets its global before SQLite can call through the layer. A
// counted call asks failNow(), which counts it and compares it with what arm() set; on true the
// error goes back to SQLite and the layer below never sees the call. File calls reach the real
// file through FaultFile, file-system calls through pAppData. The destructors put the wrapped
// layer back.
SqliteIoFaults* gIo = nullptr;
SqliteAllocFaults* gAlloc = nullptr;

/// Our file: the layer below's file follows it in the same block (szOsFile covers both).
struct FaultFile {
    // Must stay the first member: SQLite hands back a sqlite3_file*, and the cast in below() holds
    // only while base sits at offset 0.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* below(sqlite3_file* f) {
    return reinterpret_cast<FaultFile*>(f)->real;
}

// With no layer alive nothing fails, so a file that outlives the layer still reaches its real
// file.
bool fail(IoOp op) {
    return gIo && gIo->failNow(op);
}

int xClose(sqlite3_file* f) {
    sqlite3_file* r = below(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    // SQLite takes a null pMethods as the mark of a file that is not open.
    f->pMethods = nullptr;
    return rc;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    // The failed read leaves buf as it was.
    if (fail(IoOp::Read)) return SQLITE_IOERR_READ;
    return below(f)->pMethods->xRead(below(f), buf, n, at);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    if (fail(IoOp::Write)) return SQLITE_IOERR_WRITE;
    return below(f)->pMethods->xWrite(below(f), buf, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return below(f)->pMethods->xTruncate(below(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    if (fail(IoOp::Sync)) return SQLITE_IOERR_FSYNC;
    return below(f)->pMethods->xSync(below(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return below(f)->pMethods->xFileSize(below(f), size);
}
int xLock(sqlite3_file* f, int level) {
    if (fail(IoOp::Lock)) return SQLITE_IOERR_LOCK;
    return below(f)->pMethods->xLock(below(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return below(f)->pMethods->xUnlock(below(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return below(f)->pMethods->xCheckReservedLock(below(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return below(f)->pMethods->xFileControl(below(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return below(f)->pMethods->xSectorSize(below(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return below(f)->pMethods->xDeviceCharacteristics(below(f));
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return below(f)->pMethods->xShmMap(below(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    // Only taking a lock on the WAL index counts; a release passes, as xUnlock does. It shares its
    // count with xLock, so the Nth lock may be of either sort.
    if ((flags & SQLITE_SHM_LOCK) && fail(IoOp::Lock)) return SQLITE_IOERR_SHMLOCK;
    return below(f)->pMethods->xShmLock(below(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    below(f)->pMethods->xShmBarrier(below(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return below(f)->pMethods->xShmUnmap(below(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return below(f)->pMethods->xFetch(below(f), at, n, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    return below(f)->pMethods->xUnfetch(below(f), at, p);
}

/// One table per version the layer below may give a file, so SQLite asks us only what it can ask it.
sqlite3_io_methods methodsOfVersion(int version) {
    // Zeroed first, so a version 1 table keeps null in the slots of the later versions.
    sqlite3_io_methods m{};
    m.iVersion = version;
    m.xClose = xClose;
    m.xRead = xRead;
    m.xWrite = xWrite;
    m.xTruncate = xTruncate;
    m.xSync = xSync;
    m.xFileSize = xFileSize;
    m.xLock = xLock;
    m.xUnlock = xUnlock;
    m.xCheckReservedLock = xCheckReservedLock;
    m.xFileControl = xFileControl;
    m.xSectorSize = xSectorSize;
    m.xDeviceCharacteristics = xDeviceCharacteristics;
    if (version >= 2) {
        m.xShmMap = xShmMap;
        m.xShmLock = xShmLock;
        m.xShmBarrier = xShmBarrier;
        m.xShmUnmap = xShmUnmap;
    }
    if (version >= 3) {
        m.xFetch = xFetch;
        m.xUnfetch = xUnfetch;
    }
    return m;
}

// Each open file points into this array for as long as it is open, so the tables have to be
// static. Version v is at index v - 1.
const sqlite3_io_methods kMethods[3] = {methodsOfVersion(1), methodsOfVersion(2), methodsOfVersion(3)};

int xOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    auto* ff = reinterpret_cast<FaultFile*>(f);
    ff->real = reinterpret_cast<sqlite3_file*>(ff + 1);
    // Cleared because the real xOpen may fail before it sets the field, and the field is read
    // right after the call.
    ff->real->pMethods = nullptr;
    const int rc = real->xOpen(real, name, ff->real, flags, outFlags);
    const sqlite3_io_methods* m = ff->real->pMethods;
    // SQLite closes a file after a failed open if its pMethods is set. Ours is therefore null
    // exactly when the real one is, whatever rc says, and a half-opened real file still gets its
    // xClose.
    if (!m) {
        f->pMethods = nullptr;
    } else {
        // Clamped to the tables there are: 0 takes the first, 4 takes the third.
        const int v = m->iVersion < 1 ? 1 : m->iVersion > 3 ? 3 : m->iVersion;
        f->pMethods = &kMethods[v - 1];
    }
    return rc;
}

// Uses the parameter named vfs of the function around it and passes the real layer as its own
// first argument. Returning a void call is legal in a void function, so xDlError and xDlClose can
// use it too.
#define HAULROAD_FORWARD(name, ...)                        \
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData); \
    return real->name(real, __VA_ARGS__)

int xDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    HAULROAD_FORWARD(xDelete, name, syncDir);
}
int xAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    HAULROAD_FORWARD(xAccess, name, flags, out);
}
int xFullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    HAULROAD_FORWARD(xFullPathname, name, n, out);
}
void* xDlOpen(sqlite3_vfs* vfs, const char* name) {
    HAULROAD_FORWARD(xDlOpen, name);
}
void xDlError(sqlite3_vfs* vfs, int n, char* out) {
    HAULROAD_FORWARD(xDlError, n, out);
}
void (*xDlSym(sqlite3_vfs* vfs, void* lib, const char* sym))(void) {
    HAULROAD_FORWARD(xDlSym, lib, sym);
}
void xDlClose(sqlite3_vfs* vfs, void* lib) {
    HAULROAD_FORWARD(xDlClose, lib);
}
int xRandomness(sqlite3_vfs* vfs, int n, char* out) {
    HAULROAD_FORWARD(xRandomness, n, out);
}
int xSleep(sqlite3_vfs* vfs, int us) {
    HAULROAD_FORWARD(xSleep, us);
}
int xCurrentTime(sqlite3_vfs* vfs, double* out) {
    HAULROAD_FORWARD(xCurrentTime, out);
}
int xGetLastError(sqlite3_vfs* vfs, int n, char* out) {
    HAULROAD_FORWARD(xGetLastError, n, out);
}
int xCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    HAULROAD_FORWARD(xCurrentTimeInt64, out);
}
#undef HAULROAD_FORWARD

void* allocMalloc(int n) {
    return gAlloc->failNow() ? nullptr : gAlloc->real().xMalloc(n);
}
void allocFree(void* p) {
    gAlloc->real().xFree(p);
}
// Growth shares one count with allocMalloc. On a failure the old block p stays valid and still
// belongs to the caller, as with realloc.
void* allocRealloc(void* p, int n) {
    return gAlloc->failNow() ? nullptr : gAlloc->real().xRealloc(p, n);
}
int allocSize(void* p) {
    return gAlloc->real().xSize(p);
}
int allocRoundup(int n) {
    return gAlloc->real().xRoundup(n);
}
// app is the real allocator's own pAppData, since the installed table starts as a copy of the real
// one.
int allocInit(void* app) {
    return gAlloc->real().xInit(app);
}
void allocShutdown(void* app) {
    gAlloc->real().xShutdown(app);
}

[[noreturn]] void refuse(const char* what) {
    std::cerr << "SqliteFaults: " << what << '\n';
    std::abort();
}

}  // namespace

std::vector<std::int64_t> faultNumbers(std::int64_t total, std::int64_t first, std::int64_t spread) {
    const char* every = std::getenv("HAULROAD_FAULTS");
    int shard = 0, shards = 1;
    if (const char* env = std::getenv("HAULROAD_FAULT_SHARD")) {
        // A value such as "3/3" is reported and then ignored. sscanf may already have written to
        // both variables, so both are reset.
        if (std::sscanf(env, "%d/%d", &shard, &shards) != 2 || shards < 1 || shard < 0 || shard >= shards) {
            std::cerr << "HAULROAD_FAULT_SHARD=" << env
                      << " is not i/k with 0 <= i < k; every N is tried here\n";
            shard = 0;
            shards = 1;
        }
    }
    std::vector<std::int64_t> all;
    if (every && std::string_view(every) == "all") {
        for (std::int64_t n = 1; n <= total; ++n) all.push_back(n);
    } else {
        for (std::int64_t n = 1; n <= total && n <= first; ++n) all.push_back(n);
        // With total 100, first 12 and spread 24 this gives 15, 19, 23 and so on; the last step
        // always lands on total.
        for (std::int64_t i = 1; i <= spread && total > first; ++i) {
            const std::int64_t n = first + (total - first) * i / spread;
            // Integer division repeats numbers when little is left: with total 14 the steps give
            // 12, 13 and 14 many times over, and only 13 and 14 are added.
            if (n > all.back()) all.push_back(n);
        }
    }
    std::vector<std::int64_t> mine;
    // Shares are interleaved, so each has early and late numbers: shard 1/3 of 1, 2, 3... takes 2,
    // 5, 8.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (i % static_cast<std::size_t>(shards) == static_cast<std::size_t>(shard)) mine.push_back(all[i]);
    return mine;
}

std::string_view ioOpName(IoOp op) {
    switch (op) {
        case IoOp::Read:
            return "read";
        case IoOp::Write:
            return "write";
        case IoOp::Sync:
            return "sync";
        case IoOp::Lock:
            return "lock";
    }
    return "?";
}

SqliteIoFaults::SqliteIoFaults() {
    if (gIo) refuse("one file-fault layer at a time");
    sqlite3_initialize();
    real_ = sqlite3_vfs_find(nullptr);
    if (!real_) refuse("SQLite has no default file system layer");
    vfs_.iVersion = real_->iVersion < 3 ? real_->iVersion : 3;
    // SQLite allocates this many bytes for each file before it calls xOpen, which places the real
    // file behind ours.
    vfs_.szOsFile = static_cast<int>(sizeof(FaultFile)) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = "haulroad-faults";
    vfs_.pAppData = real_;
    vfs_.xOpen = xOpen;
    vfs_.xDelete = xDelete;
    vfs_.xAccess = xAccess;
    vfs_.xFullPathname = xFullPathname;
    vfs_.xDlOpen = xDlOpen;
    vfs_.xDlError = xDlError;
    vfs_.xDlSym = xDlSym;
    vfs_.xDlClose = xDlClose;
    vfs_.xRandomness = xRandomness;
    vfs_.xSleep = xSleep;
    vfs_.xCurrentTime = xCurrentTime;
    vfs_.xGetLastError = xGetLastError;
    if (vfs_.iVersion >= 2) vfs_.xCurrentTimeInt64 = xCurrentTimeInt64;
    // Version 3's system-call overrides are left out: nothing here needs them.
    if (vfs_.iVersion >= 3) vfs_.iVersion = 2;
    gIo = this;
    // The 1 makes this the default, so a database opened without naming a layer comes here.
    if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK) refuse("cannot register the file-fault layer");
}

SqliteIoFaults::~SqliteIoFaults() {
    sqlite3_vfs_unregister(&vfs_);
    // Registering the wrapped layer again with 1 makes it the default once more.
    sqlite3_vfs_register(real_, 1);
    gIo = nullptr;
}

void SqliteIoFaults::arm(IoOp op, std::int64_t nth, bool sticky) {
    // All four counts go, not just the one for op. disarm() comes through here as well, so counts
    // and hits have to be read before it.
    counts_ = {};
    hits_ = 0;
    op_ = op;
    nth_ = nth;
    sticky_ = sticky;
}

bool SqliteIoFaults::failNow(IoOp op) {
    // Counted before the armed check, so a run with nothing armed still yields the totals for
    // faultNumbers().
    const std::int64_t n = ++counts_[static_cast<std::size_t>(op)];
    if (nth_ <= 0 || op != op_) return false;
    // With nth 3, the third call fails and a retry, the fourth, succeeds; with sticky the fourth
    // and later ones fail too.
    if (n == nth_ || (sticky_ && n > nth_)) {
        ++hits_;
        return true;
    }
    return false;
}

SqliteAllocFaults::SqliteAllocFaults() {
    if (gAlloc) refuse("one allocation-fault layer at a time");
    // sqlite3_config refuses to change the allocator while SQLite is initialized.
    sqlite3_shutdown();
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &real_) != SQLITE_OK)
        refuse("cannot read SQLite's allocator");
    gAlloc = this;
    // The copy keeps pAppData; SQLite copies the table in turn, so this local may go out of scope.
    sqlite3_mem_methods ours = real_;
    ours.xMalloc = allocMalloc;
    ours.xFree = allocFree;
    ours.xRealloc = allocRealloc;
    ours.xSize = allocSize;
    ours.xRoundup = allocRoundup;
    ours.xInit = allocInit;
    ours.xShutdown = allocShutdown;
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &ours) != SQLITE_OK) refuse("cannot install the allocator");
    if (sqlite3_initialize() != SQLITE_OK) refuse("SQLite does not start on the allocator");
}

SqliteAllocFaults::~SqliteAllocFaults() {
    nth_ = 0;
    // The shutdown still frees memory and ends the allocator through our callbacks, so gAlloc is
    // cleared only afterwards, and before SQLite starts again on the real allocator.
    sqlite3_shutdown();
    sqlite3_config(SQLITE_CONFIG_MALLOC, &real_);
    gAlloc = nullptr;
    sqlite3_initialize();
}

void SqliteAllocFaults::arm(std::int64_t nth, bool sticky) {
    count_ = 0;
    hits_ = 0;
    nth_ = nth;
    sticky_ = sticky;
}

bool SqliteAllocFaults::failNow() {
    const std::int64_t n = ++count_;
    if (nth_ <= 0) return false;
    if (n == nth_ || (sticky_ && n > nth_)) {
        ++hits_;
        return true;
    }
    return false;
}

}  // namespace haulroad::test
