// The store under injected faults, over each N (test::faultNumbers: a bounded spread, or every N
// with HAULROAD_FAULTS=all): opening a save, a single write, a purchase and a
// reward (each a batch of two keys), a flush and a scene load's retry run with the Nth read, write,
// sync or lock of SQLite's files failing (once, or from then on), or the Nth allocation. Checks
// each run: what the run reads back is what it wrote; after a reopen with no fault the file opens
// cleanly, each batch is kept whole or not at all, and every change made while the store said it
// was on its file is kept.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "platform/services/PrefsStore.h"
#include "support/SqliteFaults.h"
#include "support/TestDir.h"

namespace haulroad {
namespace {

namespace fs = std::filesystem;
using test::IoOp;

constexpr std::int32_t kStart = 5000;

void writeStart(const fs::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    PrefsStore store(file, [](std::string_view) {});
    PrefsStore::Batch all(store);
    store.setInt("Coins", kStart);
    store.setString("Reward", "true");
    store.setInt("Owned", 0);
}

/// What a run did while the store was on its file, and what it read back as it went.
struct Run {
    bool single = false, purchase = false, reward = false;  // done while persistent
    std::string misread;                                    // a read that did not see a write
    std::vector<std::string> logs;                          // what the store said
};

Run play(const fs::path& file) {
    Run r;
    PrefsStore store(file, [&r](std::string_view l) { r.logs.emplace_back(l); });
    // A store that said it could not read the file, or a key, gives defaults, as it told.
    auto check = [&](const char* what, bool ok) {
        bool told = store.unreadable();
        for (const std::string& l : r.logs) told = told || l.find("cannot read") != std::string::npos;
        if (!ok && r.misread.empty() && !told) r.misread = what;
    };
    check("the start's coins", store.getInt("Coins", -1) == kStart);
    store.setInt("Level", 2);
    r.single = store.persistent();
    check("the single write", store.getInt("Level", -1) == 2);
    {
        PrefsStore::Batch purchase(store);
        store.setInt("Coins", store.getInt("Coins", -1) - 1500);
        store.setInt("Owned", 1);
    }
    r.purchase = store.persistent();
    check("the purchase", store.getInt("Coins", -1) == kStart - 1500 && store.getInt("Owned", -1) == 1);
    store.flush();
    store.reopen();
    {
        PrefsStore::Batch reward(store);
        store.setString("Reward", "false");
        store.setInt("Coins", store.getInt("Coins", -1) + 200);
    }
    r.reward = store.persistent();
    check("the reward", store.getInt("Coins", -1) == kStart - 1300 && store.getString("Reward") == "false");
    store.reopen();
    r.reward = r.reward || store.persistent();
    return r;
}

/// Empty when the reopened file is sound and holds every change `r` counts as made on the file.
std::string checkKept(const fs::path& file, const Run& r) {
    std::vector<std::string> logs;
    PrefsStore store(file, [&](std::string_view l) { logs.emplace_back(l); });
    if (!store.persistent() || !logs.empty())
        return "the file does not open cleanly: " + (logs.empty() ? store.memoryOnlyReason() : logs[0]);
    const bool level = store.getInt("Level", -1) == 2;
    const bool owned = store.getInt("Owned", -1) == 1;
    const bool taken = store.getString("Reward") == "false";
    const std::int32_t coins = store.getInt("Coins", -1);
    if (coins != kStart + (owned ? -1500 : 0) + (taken ? 200 : 0))
        return "coins " + std::to_string(coins) + " with the truck " + (owned ? "owned" : "not owned") +
               " and the reward " + (taken ? "taken" : "on offer");
    if (r.single && !level) return "the single write is lost";
    if (r.purchase && !owned) return "the purchase is lost";
    if (r.reward && !taken) return "the reward is lost";
    return {};
}

struct Case {
    std::string what;
    std::function<void(std::int64_t)> arm;
    std::function<void()> disarm;
    std::function<std::int64_t()> count, hits;
};

void runEveryN(const fs::path& dir, const Case& c) {
    const fs::path start = dir / "start.db", file = dir / "prefs.db";
    writeStart(start);
    auto fresh = [&] {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
        fs::copy_file(start, file);
    };
    fresh();
    c.disarm();
    const Run clean = play(file);
    const std::int64_t total = c.count();
    ASSERT_EQ(checkKept(file, clean), "");
    std::int64_t hit = 0, memory = 0, tried = 0;
    for (std::int64_t n : test::faultNumbers(total)) {
        ++tried;
        fresh();
        c.arm(n);
        const Run r = play(file);
        hit += c.hits();
        c.disarm();
        memory += !(r.single && r.purchase && r.reward);
        std::string said;
        for (const std::string& l : r.logs) said += "\n  " + l;
        EXPECT_EQ(r.misread, "") << c.what << " " << n << ": the run read back something else after "
                                 << r.misread << said;
        EXPECT_EQ(checkKept(file, r), "") << c.what << " " << n << said;
        if (::testing::Test::HasFailure()) return;
    }
    std::cout << c.what << ": " << total << " in a clean run, " << tried << " N tried, " << hit
              << " faults hit, " << memory << " runs kept some of their changes in memory\n";
}

TEST(PrefsStoreFaults, EveryFailedFileOperationKeepsBatchesWholeAndWhatWasSaved) {
    test::SqliteIoFaults faults;
    for (const bool sticky : {false, true}) {
        for (IoOp op : test::kIoOps) {
            const std::string what = std::string(sticky ? "every " : "one ") +
                                     std::string(test::ioOpName(op)) + (sticky ? " from N" : " N");
            SCOPED_TRACE(what);
            runEveryN(test::scratchDir(),
                      {what, [&, op, sticky](std::int64_t n) { faults.arm(op, n, sticky); },
                       [&] { faults.disarm(); }, [&, op] { return faults.count(op); },
                       [&] { return faults.faultsHit(); }});
            if (HasFailure()) return;
        }
    }
}

TEST(PrefsStoreFaults, EveryFailedAllocationKeepsBatchesWholeAndWhatWasSaved) {
    test::SqliteAllocFaults faults;
    for (const bool sticky : {false, true}) {
        const std::string what = sticky ? "every allocation from N" : "one allocation N";
        SCOPED_TRACE(what);
        runEveryN(test::scratchDir(),
                  {what, [&, sticky](std::int64_t n) { faults.arm(n, sticky); }, [&] { faults.disarm(); },
                   [&] { return faults.count(); }, [&] { return faults.faultsHit(); }});
        if (HasFailure()) return;
    }
}

// Each allocation of one call failing in turn (a long key and value, so that binding them needs
// memory of its own): a read gives the stored value or says it could not read it, and a write
// stores the value or keeps it in memory, never a NULL or an empty value in its place.
TEST(PrefsStoreFaults, EveryAllocationOfOneCallFailingGivesTheValueOrSaysSo) {
    const fs::path file = test::scratchDir() / "prefs.db";
    const std::string key(300, 'k'), value(5000, 'v');
    {
        PrefsStore store(file, [](std::string_view) {});
        store.setString(key, value);
        store.setInt("Coins", kStart);
    }
    test::SqliteAllocFaults faults;
    struct Call {
        const char* what;
        std::function<std::string(PrefsStore&, const std::vector<std::string>&)> run;  // a fault, or empty
    };
    auto said = [](const std::vector<std::string>& logs, const char* what) {
        for (const std::string& l : logs)
            if (l.find(what) != std::string::npos) return true;
        return false;
    };
    const Call calls[] = {
        {"a read of a long key",
         [&](PrefsStore& s, const std::vector<std::string>& logs) -> std::string {
             const std::string got = s.getString(key, "(default)");
             if (got == value || (got == "(default)" && said(logs, "cannot read"))) return {};
             return "read " + std::to_string(got.size()) + " bytes";
         }},
        {"a write of a long value",
         [&](PrefsStore& s, const std::vector<std::string>&) -> std::string {
             s.setString(key, value + "2");
             return s.getString(key) == value + "2" ? "" : "the value written does not read back";
         }},
        {"a purchase",
         [&](PrefsStore& s, const std::vector<std::string>&) -> std::string {
             {
                 PrefsStore::Batch purchase(s);
                 s.setInt("Coins", kStart - 1500);
                 s.setString(key, value + "3");
             }
             return s.getInt("Coins", -1) == kStart - 1500 && s.getString(key) == value + "3"
                        ? ""
                        : "the purchase does not read back";
         }},
    };
    for (const Call& call : calls) {
        const fs::path copy = file.parent_path() / "copy.db";
        auto fresh = [&] {
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(copy.string() + suffix);
            fs::copy_file(file, copy);
        };
        fresh();
        std::int64_t total = 0;
        {
            std::vector<std::string> logs;
            PrefsStore store(copy, [&](std::string_view l) { logs.emplace_back(l); });
            faults.disarm();
            ASSERT_EQ(call.run(store, logs), "") << call.what;
            total = faults.count();
        }
        for (std::int64_t n = 1; n <= total; ++n) {
            fresh();
            std::vector<std::string> logs;
            std::string fault;
            {
                PrefsStore store(copy, [&](std::string_view l) { logs.emplace_back(l); });
                faults.arm(n);
                fault = call.run(store, logs);
                faults.disarm();
            }
            EXPECT_EQ(fault, "") << call.what << ", allocation " << n << " of " << total << " failing";
            PrefsStore again(copy, [](std::string_view) {});
            const std::string kept = again.getString(key);
            EXPECT_TRUE(kept == value || kept == value + "2" || kept == value + "3")
                << call.what << ", allocation " << n << ": the file holds " << kept.size()
                << " bytes for the key";
        }
    }
}

// A read inside a batch, each of its allocations failing in turn (the game reads the balance it
// has just written to show it). Running out of memory there may roll the batch's transaction
// back; the read must still give what the batch wrote (or say it cannot read), and the batch must
// stay whole: on the file when the store is still on it, else in memory and written whole once the
// store reopens. Once, and with every allocation from N on failing.
TEST(PrefsStoreFaults, AReadFailingInsideABatchNeverUndoesTheBatch) {
    const fs::path dir = test::scratchDir(), start = dir / "start.db", file = dir / "prefs.db";
    writeStart(start);
    auto fresh = [&] {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
        fs::copy_file(start, file);
    };
    test::SqliteAllocFaults faults;
    std::int64_t total = 0;
    {
        fresh();
        PrefsStore store(file, [](std::string_view) {});
        PrefsStore::Batch reward(store);
        store.setString("Reward", "false");
        store.setInt("Coins", kStart + 200);
        faults.disarm();
        (void)store.getInt("Coins", -1);
        total = faults.count();
    }
    ASSERT_GT(total, 0);
    int rescued = 0;
    for (const bool sticky : {false, true}) {
        for (std::int64_t n = 1; n <= total; ++n) {
            fresh();
            std::vector<std::string> logs;
            std::int32_t seen = 0;
            bool persistent = false;
            {
                PrefsStore store(file, [&](std::string_view l) { logs.emplace_back(l); });
                {
                    PrefsStore::Batch reward(store);
                    store.setString("Reward", "false");
                    store.setInt("Coins", kStart + 200);
                    faults.arm(n, sticky);
                    seen = store.getInt("Coins", -1);
                    faults.disarm();
                    store.setInt("Owned", 1);  // a write after the read belongs to the batch too
                }
                bool told = false;
                for (const std::string& l : logs) told = told || l.find("cannot read") != std::string::npos;
                EXPECT_TRUE(seen == kStart + 200 || (seen == -1 && told))
                    << "allocation " << n << " of the read failing: the read gave " << seen;
                // With no memory left from N on, even the copy in memory may be lost (and said so).
                EXPECT_TRUE(sticky || store.getInt("Coins", -1) == kStart + 200) << "allocation " << n;
                persistent = store.persistent();
                rescued += !persistent;
                store.reopen();
                persistent = persistent || store.persistent();
            }
            PrefsStore again(file, [](std::string_view) {});
            const bool paid = again.getInt("Coins", -1) == kStart + 200;
            EXPECT_EQ(paid, again.getString("Reward") == "false") << "allocation " << n << ": half a batch";
            EXPECT_EQ(paid, again.getInt("Owned", -1) == 1) << "allocation " << n << ": half a batch";
            EXPECT_TRUE(paid || !persistent) << "allocation " << n << ": the store said it kept the batch";
        }
    }
    std::cout << "a read inside a batch: " << total << " allocations, " << rescued
              << " times the batch went on in memory\n";
}

// A save that can neither be opened for writing nor read (every read fails while it opens) starts
// from defaults in memory; what the run makes of those defaults must never reach the file once it
// could be written again, neither at a scene load's retry nor when the store closes.
TEST(PrefsStoreFaults, ASaveThatCouldNotBeReadIsNeverOverwrittenWithDefaults) {
    const fs::path file = test::scratchDir() / "prefs.db";
    writeStart(file);
    test::SqliteIoFaults faults;
    {
        faults.arm(IoOp::Read, 1, true);
        PrefsStore store(file, [](std::string_view) {});
        faults.disarm();  // the disk is readable again
        ASSERT_FALSE(store.persistent());
        EXPECT_TRUE(store.unreadable());
        store.setInt("Coins", store.getInt("Coins", 0) + 200);
        EXPECT_FALSE(store.reopen()) << "the run's defaults would be written over the save";
    }
    PrefsStore again(file, [](std::string_view) {});
    EXPECT_EQ(again.getInt("Coins", -1), kStart);
}

}  // namespace
}  // namespace haulroad
