// Prefs store: typed reads and defaults, durability across a killed process, tampered rows and
// damaged files moved aside without loss.
#include "platform/services/PrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "support/TestDir.h"

namespace haulroad {
namespace {

using test::readFile;
using test::writeFile;

// Exercises a key-value preferences store kept in an SQLite file, checking both what its calls
// return and what is left on disk. open() builds a store on the path from file() and sends its log
// lines to logs, so a count of lines covers the stores opened that way since logs was last
// cleared. Raw SQLite calls and plain byte reads prepare or inspect the file behind the store's
// back. Durability tests fork a child that opens its own store and kills itself, then reopen the
// file in the parent. Disk-full tests lower the process's file size limit and put it back
// afterwards. The log callback captures the fixture, so no store may outlive it.
class PrefsStoreTest : public ::testing::Test {
  public:
    void SetUp() override { dir = test::scratchDir(); }

    PrefsStore open() {
        return PrefsStore(file(), [this](std::string_view line) { logs.emplace_back(line); });
    }
    // Built from dir at each call, so a test that points dir at another folder moves open(),
    // rawSql() and damagedFiles() along with it.
    std::filesystem::path file() const { return dir / "prefs.db"; }

    // Runs SQL on the store's file directly, as another tool would.
    void rawSql(const std::string& sql) {
        sqlite3* db = nullptr;
        // An ASSERT in this helper returns from the helper alone; the calling test carries on
        // after the failure is recorded.
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        // The message is copied before sqlite3_free releases it, and rc is asserted last, so
        // failing SQL still frees the message and closes the connection.
        std::string msg = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << msg;
    }

    // Lists databases moved aside, one path for each. The -wal and -shm companions that may travel
    // with a database are left out, so one damaged store with its WAL still counts as 1.
    std::vector<std::filesystem::path> damagedFiles() const {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            auto name = e.path().filename().string();
            // rfind with position 0 can match at the start of the name only, which makes it a
            // prefix test; the live prefs.db does not match.
            if (name.rfind("prefs.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos)
                out.push_back(e.path());
        }
        return out;
    }

    std::filesystem::path dir;
    std::vector<std::string> logs;
};

TEST_F(PrefsStoreTest, AbsentKeysReadTheirDefaults) {
    auto store = open();
    // A missing key is an ordinary result: the getters give the caller's default, or 0 and the
    // empty string when none is passed, and log nothing.
    EXPECT_FALSE(store.hasKey("Game_Coins"));
    EXPECT_EQ(store.getInt("Game_Coins"), 0);
    EXPECT_EQ(store.getInt("Game_Coins", 250), 250);
    EXPECT_EQ(store.getFloat("SoundVolume", 1.0f), 1.0f);
    EXPECT_EQ(store.getString("DailyReward"), "");
    EXPECT_EQ(store.getString("DailyReward", "fallback"), "fallback");
    EXPECT_TRUE(store.entries().empty());
    EXPECT_TRUE(logs.empty());
}

TEST_F(PrefsStoreTest, TypedValuesRoundTripAndSurviveReopening) {
    // The literal is split after \xBC because a hex escape takes in every hex digit that follows,
    // and the next letter, e, is one. The quotes and the semicolon would break a statement that
    // had the value pasted into its SQL.
    const std::string text =
        "tr\xC3\xBC"
        "e 'quoted' \"x\"; DROP TABLE prefs;--";
    {
        // This store is closed at the end of the block, so the reads further down come from the
        // file through a second store.
        auto store = open();
        store.setInt("max", std::numeric_limits<std::int32_t>::max());
        store.setInt("min", std::numeric_limits<std::int32_t>::min());
        store.setFloat("vol", 0.75f);
        // The smallest denormal would read back as 0 if a conversion on the way flushed or rounded
        // it. Infinity is storable too, unlike NaN, which the store refuses.
        store.setFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.setFloat("inf", std::numeric_limits<float>::infinity());
        store.setString("text", text);
        store.setString("empty", "");
        store.setInt("Key", 1);
        store.setInt("key", 2);
    }
    auto store = open();
    EXPECT_EQ(store.getInt("max"), std::numeric_limits<std::int32_t>::max());
    // The default of 5 differs from the stored value, so a row rejected as out of range would show
    // up here.
    EXPECT_EQ(store.getInt("min", 5), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.getFloat("vol", 0.0f), 0.75f);
    EXPECT_EQ(store.getFloat("tiny", 0.0f), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.getFloat("inf", 0.0f), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.getString("text"), text);
    // An empty string is a stored value, not a missing one: the key exists and the default "d" is
    // not used.
    EXPECT_TRUE(store.hasKey("empty"));
    EXPECT_EQ(store.getString("empty", "d"), "");
    EXPECT_EQ(store.getInt("Key"), 1);  // keys are case-sensitive
    EXPECT_EQ(store.getInt("key"), 2);
    EXPECT_FALSE(store.hasKey("KEY"));
    EXPECT_TRUE(logs.empty());
}

// A scenario run's scratch store: reads, writes and a purchase batch as any store, with nothing
// on disk, even where a store file already lies, and nothing logged.
TEST_F(PrefsStoreTest, AScratchStoreKeepsEverythingInMemory) {
    // Bytes that an ordinary open would move aside as damaged. Scratch access has to leave them in
    // place and must not take them for its own data.
    writeFile(file(), "not a database");
    {
        PrefsStore store(
            file(), [this](std::string_view line) { logs.emplace_back(line); }, PrefsStore::Access::Scratch);
        EXPECT_FALSE(store.hasKey("Game_Coins")) << "a scratch store starts empty";
        store.setInt("Game_Coins", 300);
        {
            // Batches work without a file as well; both writes stay readable after the batch ends.
            PrefsStore::Batch purchase(store);
            store.setInt("Game_Coins", 100);
            store.setInt("_VehicleType2", 0);
        }
        store.setString("name", "x");
        store.deleteKey("name");
        EXPECT_EQ(store.getInt("Game_Coins"), 100);
        EXPECT_EQ(store.getInt("_VehicleType2", 5), 0);
        // Game_Coins and _VehicleType2 remain; name was written and deleted again, so it does not
        // count.
        EXPECT_EQ(store.entries().size(), 2u);
        // Not persistent, yet with no reason given: here memory is what the caller asked for, so
        // there is no fault to report.
        EXPECT_FALSE(store.persistent());
        EXPECT_TRUE(store.memoryOnlyReason().empty());
        EXPECT_FALSE(store.unreadable());
    }
    EXPECT_EQ(readFile(file()), "not a database") << "the file at its path is not touched";
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"prefs.db"}) << "no journal, WAL or copy beside it";
    EXPECT_TRUE(logs.empty());
}

TEST_F(PrefsStoreTest, KeyReadAsAnotherTypeReadsAbsent) {
    auto store = open();
    store.setInt("i", 7);
    store.setFloat("f", 2.5f);
    store.setString("s", "7");
    // The type is part of the match and nothing is converted: the int 7 does not read as 7.0, nor
    // does the string "7" further down read as the int 7. Each read gives the default it was
    // passed, or 0 or the empty string.
    EXPECT_EQ(store.getFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.getString("i", "d"), "d");
    EXPECT_EQ(store.getInt("f"), 0);
    EXPECT_EQ(store.getString("f"), "");
    EXPECT_EQ(store.getInt("s", 9), 9);
    EXPECT_EQ(store.getFloat("s", -1.0f), -1.0f);

    // A write of another type replaces the type as well.
    store.setString("i", "now text");
    EXPECT_EQ(store.getInt("i", 3), 3);
    EXPECT_EQ(store.getString("i"), "now text");
}

TEST_F(PrefsStoreTest, DeleteAndEntriesListEveryKeyWithItsType) {
    auto store = open();
    store.setString("b", "x");
    store.setInt("a", 1);
    store.setFloat("c", 0.5f);
    auto list = store.entries();
    ASSERT_EQ(list.size(), 3u);
    // The keys were written as b, a, c and are listed as a, b, c, so the order follows the key and
    // not the time of writing.
    EXPECT_EQ(list[0].key, "a");
    EXPECT_EQ(list[0].type, PrefsType::Int);
    EXPECT_EQ(std::get<std::int32_t>(list[0].value), 1);
    EXPECT_EQ(list[1].type, PrefsType::String);
    EXPECT_EQ(std::get<std::string>(list[1].value), "x");
    EXPECT_EQ(list[2].type, PrefsType::Float);
    EXPECT_EQ(std::get<float>(list[2].value), 0.5f);

    store.deleteKey("a");
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_TRUE(store.hasKey("b"));
    store.deleteAll();
    EXPECT_TRUE(store.entries().empty());
}

TEST_F(PrefsStoreTest, NanIsNotStoredAndLeavesTheKeyAsItWas) {
    auto store = open();
    store.setFloat("vol", 0.25f);
    // SQLite turns a bound NaN into NULL, so letting this write through would replace 0.25 with a
    // row that holds no number. The store drops the write and logs one line naming the key.
    store.setFloat("vol", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store.getFloat("vol", 1.0f), 0.25f);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("vol"), std::string::npos);
}

TEST_F(PrefsStoreTest, WriteSurvivesTheProcessBeingKilledRightAfterIt) {
    // The fork comes before the parent opens a store, because an SQLite connection must not be
    // carried across a fork. The child opens its own.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PrefsStore store(file());
        store.setInt("Game_Coins", 300);
        store.setString("DailyReward", "false");
        raise(SIGKILL);  // no destructor, no flush, no checkpoint
        // Reached only if raise returns. _exit then ends the child without running the rest of the
        // test in a second process, and the parent's signal check fails.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Death by SIGKILL shows that the child got through both writes to the raise; an early exit or
    // a crash would end it with another status.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    auto store = open();
    EXPECT_EQ(store.getInt("Game_Coins"), 300);
    EXPECT_EQ(store.getString("DailyReward"), "false");
    EXPECT_TRUE(logs.empty());
}

// What a reader that ignores the WAL sees in the main file: what flushes made durable.
std::optional<int> mainFileInt(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    // With immutable=1 SQLite assumes that the file cannot change, so it takes no locks and does
    // not consult the WAL. A value committed but not yet checkpointed reads as its older main-file
    // value, or as no row.
    std::string uri = "file:" + file.string() + "?immutable=1";
    // Stays empty when the file, the table or the row is missing. An empty optional equals no
    // number, so a missing row is not mistaken for a stored 0.
    std::optional<int> out;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) out = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    // Outside the if because a failed open can still leave a handle to release; closing a null
    // handle does nothing.
    sqlite3_close(db);
    return out;
}

// A flush that finds nothing written skips its checkpoint; these are the cases where something
// was, and the value must reach the main file.
TEST_F(PrefsStoreTest, FlushMovesCommittedWritesIntoTheMainFile) {
    {  // a fresh store's first write
        auto store = open();
        store.setInt("_VehicleType3", 0);
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(mainFileInt(file(), "_VehicleType3"), 0);
        // a write after a flush, on the same open store
        store.setInt("_VehicleType3", 1);
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(mainFileInt(file(), "_VehicleType3"), 1);
    }
    {  // a write after reopening a store that was closed cleanly
        auto store = open();
        store.setInt("_VehicleType3", 2);
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(mainFileInt(file(), "_VehicleType3"), 2);
    }
    // A killed writer's WAL: the next run writes nothing, and its flush still makes that write
    // durable.
    pid_t child = fork();
    // Both earlier stores have been closed by their blocks, so the child inherits no open
    // connection.
    ASSERT_GE(child, 0);
    if (child == 0) {
        PrefsStore store(file());
        store.setInt("_VehicleType3", 3);
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The main file still holds 2, so the child's 3 is in the WAL only. This has to be read before
    // the next open(), whose flush or close could move the 3 across.
    EXPECT_EQ(mainFileInt(file(), "_VehicleType3"), 2);
    auto store = open();
    // This store has written nothing itself, so a flush that looked at its own writes alone would
    // skip the checkpoint and leave 2 in the main file.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(mainFileInt(file(), "_VehicleType3"), 3);
    EXPECT_TRUE(logs.empty());
}

// A batch is one commit: a process killed inside it keeps none of its writes (an inner batch that
// ended changes nothing while the outer one lives), one killed after it keeps them all.
TEST_F(PrefsStoreTest, ABatchSurvivesAKillWholeOrNotAtAll) {
    // Points at which the child kills itself: with one write pending, with the inner batch ended
    // but the outer one open, and with the outer batch ended.
    enum class KilledAt { AfterTheFirstWrite, AfterAnInnerBatch, AfterTheBatch };
    struct Case {
        const char* name;
        KilledAt at;
        bool kept;
    };
    const Case cases[] = {{"after the first write", KilledAt::AfterTheFirstWrite, false},
                          {"after an inner batch", KilledAt::AfterAnInnerBatch, false},
                          {"after the batch", KilledAt::AfterTheBatch, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no database or WAL from the case before can supply the
        // values checked below.
        dir = test::scratchDir();
        // The temporary store closes at the end of this statement, which commits the starting
        // balance of 1000 and leaves no connection open at the fork.
        open().setInt("Game_Coins", 1000);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PrefsStore store(file());
            {
                PrefsStore::Batch purchase(store);
                store.setInt("Game_Coins", 0);
                if (c.at == KilledAt::AfterTheFirstWrite) raise(SIGKILL);
                {
                    PrefsStore::Batch inner(store);
                    store.setInt("_VehicleType11", 0);
                }
                if (c.at == KilledAt::AfterAnInnerBatch) raise(SIGKILL);
            }
            // The outer batch has ended by now, so its commit is done; only the case marked kept
            // gets this far.
            raise(SIGKILL);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        auto store = open();
        // Kept means coins 0 and _VehicleType11 present; otherwise the coins are back at 1000 and
        // the key is missing. The inner-batch case is the one that would catch an inner end
        // committing early, since both writes had been made by then.
        EXPECT_EQ(store.getInt("Game_Coins"), c.kept ? 0 : 1000);
        EXPECT_EQ(store.hasKey("_VehicleType11"), c.kept);
        EXPECT_TRUE(logs.empty());
    }
}

TEST_F(PrefsStoreTest, ABatchReadsItsOwnWritesCommitsOnceAndFlushesAtItsEnd) {
    auto store = open();
    store.setInt("Restart", 1);
    // Later counts are compared with this one, so whatever opening the store and the first write
    // added does not matter.
    const std::int64_t before = store.commits();
    {
        PrefsStore::Batch batch(store);
        store.setInt("Game_Coins", 5);
        store.setString("DailyReward", "false");
        store.deleteKey("Restart");
        // Reads inside the batch see its pending writes, including the delete, although nothing
        // has been committed.
        EXPECT_EQ(store.getInt("Game_Coins"), 5);
        EXPECT_EQ(store.getString("DailyReward"), "false");
        EXPECT_FALSE(store.hasKey("Restart"));
        EXPECT_FALSE(store.flush()) << "nothing of the batch is committed yet";
        EXPECT_EQ(store.commits(), before);
    }
    // Two sets and a delete end as a single commit. Outside a batch a write commits by itself,
    // which is why the last setInt in this test brings the count to before + 2.
    EXPECT_EQ(store.commits(), before + 1);
    EXPECT_EQ(mainFileInt(file(), "Game_Coins"), 5) << "the flush asked for inside ran at the end";
    { PrefsStore::Batch nothing(store); }
    EXPECT_EQ(store.commits(), before + 1) << "a batch that wrote nothing commits nothing";
    store.setInt("Game_Coins", 6);
    EXPECT_EQ(store.commits(), before + 2);
    EXPECT_TRUE(logs.empty());
}

TEST_F(PrefsStoreTest, TamperedRowsReadAsAbsentWithALogLine) {
    { auto store = open(); }
    // The block above has opened and closed a store so that the table exists. 1099511627776 is
    // 2^40 and -2147483649 is one below the smallest 32-bit int, so both fit SQLite's 64-bit
    // integers but not the store's; 1e300 is likewise too large for a float. The other bad rows
    // have a value that does not suit their type, or a type name the store does not use. The row
    // ok is the control.
    rawSql(
        "INSERT INTO prefs VALUES('big', 'int', 1099511627776);"
        "INSERT INTO prefs VALUES('neg', 'int', -2147483649);"
        "INSERT INTO prefs VALUES('textint', 'int', 'abc');"
        "INSERT INTO prefs VALUES('hugefloat', 'float', 1e300);"
        "INSERT INTO prefs VALUES('nullfloat', 'float', NULL);"
        "INSERT INTO prefs VALUES('numstring', 'string', 12);"
        "INSERT INTO prefs VALUES('odd', 'bool', 1);"
        "INSERT INTO prefs VALUES('ok', 'int', 5);");
    auto store = open();
    struct Case {
        const char* key;
        PrefsType readAs;
    };
    for (const Case& c :
         {Case{"big", PrefsType::Int}, Case{"neg", PrefsType::Int}, Case{"textint", PrefsType::Int},
          Case{"hugefloat", PrefsType::Float}, Case{"nullfloat", PrefsType::Float},
          Case{"numstring", PrefsType::String}, Case{"odd", PrefsType::Int}}) {
        SCOPED_TRACE(c.key);
        // Cleared for each key, so the single line expected below belongs to this read.
        logs.clear();
        switch (c.readAs) {
            case PrefsType::Int:
                // The default of 42 matches no stored value. A getter that ignored the type and
                // returned the 1 stored under odd would fail here.
                EXPECT_EQ(store.getInt(c.key, 42), 42);
                break;
            case PrefsType::Float:
                EXPECT_EQ(store.getFloat(c.key, 4.5f), 4.5f);
                break;
            case PrefsType::String:
                EXPECT_EQ(store.getString(c.key, "d"), "d");
                break;
        }
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find(c.key), std::string::npos);
    }
    // The listing keeps the good row and leaves the tampered ones out; the file keeps them all.
    logs.clear();
    auto list = store.entries();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].key, "ok");
    // Of the eight rows, seven are tampered and give one line each; ok is listed without one.
    EXPECT_EQ(logs.size(), 7u);
    // hasKey asks whether a row exists, not whether it is readable, so big is present although
    // getInt gives its default.
    EXPECT_TRUE(store.hasKey("big"));
}

// Gives the same 3000 bytes at each call, starting 0, 138, 25. The leading 0 means the data cannot
// begin with SQLite's text header, and the largest product, 2999 * 7919, fits an int.
std::string garbageBytes() {
    std::string s;
    for (int i = 0; i < 3000; ++i) s += static_cast<char>((i * 7919) % 251);
    return s;
}

TEST_F(PrefsStoreTest, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
    // Each case leaves a file at the store's path; nothing in it may be lost or overwritten.
    struct Case {
        const char* name;
        // Takes the fixture by reference, which relies on its members being public: a test class
        // derived from it could not reach protected members through a PrefsStoreTest reference.
        std::function<void(PrefsStoreTest&)> make;
    };
    const Case cases[] = {
        {"garbage", [](PrefsStoreTest& t) { writeFile(t.file(), garbageBytes()); }},
        {"text", [](PrefsStoreTest& t) { writeFile(t.file(), "coins=300\nsound=1\n"); }},
        {"truncated",
         [](PrefsStoreTest& t) {
             {
                 PrefsStore store(t.file());
                 // 400 values of 200 characters are at least 80,000 bytes, so the file spans many
                 // pages and cutting it in half removes some that the database still refers to.
                 for (int i = 0; i < 400; ++i)
                     store.setString("key" + std::to_string(i), std::string(200, 'v'));
                 // Moves the rows out of the WAL into the main file, the one that is cut below.
                 store.flush();
             }
             std::filesystem::resize_file(t.file(), std::filesystem::file_size(t.file()) / 2);
         }},
        {"header only",
         [](PrefsStoreTest& t) {
             { PrefsStore store(t.file()); }
             // An SQLite header is 100 bytes long, so 60 bytes keep the opening text but not the
             // whole header.
             std::filesystem::resize_file(t.file(), 60);
         }},
        {"foreign database",
         [](PrefsStoreTest& t) { t.rawSql("CREATE TABLE scores(name TEXT, points INT);"); }},
        {"other prefs shape", [](PrefsStoreTest& t) { t.rawSql("CREATE TABLE prefs(k TEXT, v);"); }},
        // A key changed in the key index only (a fuzzer's find): the quick check passed it, and a
        // write then went through the misordered index, stored a second row and read back the old.
        {"key index out of order",
         [](PrefsStoreTest& t) {
             {
                 PrefsStore store(t.file());
                 for (const char* key : {"DailyReward", "Game_Coins", "LevelNoSummer", "Vehicle1", "Volume"})
                     store.setString(key, "true");
                 // The keys must be in the main file, since the search and the edit below work on
                 // its bytes.
                 store.flush();
             }
             std::string bytes = readFile(t.file());
             const std::size_t at = bytes.rfind("LevelNoSummer");  // the index's copy comes last
             ASSERT_NE(at, std::string::npos);
             // Eight bytes replace eight, so no offset in the page moves. The entry now starts
             // with '2', which sorts before DailyReward, yet it still stands after Game_Coins. The
             // length is passed because the replacement contains zero bytes.
             bytes.replace(at, 8, "2H\xe2~\xfd\x7f\x00\x00", 8);
             writeFile(t.file(), bytes);
         }},
    };
    const auto base = dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a subfolder of the original dir, so damagedFiles() finds that case's file
        // and no other.
        dir = base / c.name;
        std::filesystem::create_directories(dir);
        logs.clear();
        c.make(*this);
        // Taken after the damage and before the open; the file moved aside must match it byte for
        // byte.
        const std::string before = readFile(file());

        auto store = open();
        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(store.entries().empty());
        EXPECT_EQ(store.getInt("key0", -1), -1);

        auto aside = damagedFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), before);
        ASSERT_EQ(logs.size(), 1u);
        // The trailing space ties the match to the store's own path. Without it, the damaged
        // file's name, which begins with the same path, would satisfy the check too.
        EXPECT_NE(logs[0].find(file().string() + " "), std::string::npos) << logs[0];
        EXPECT_NE(logs[0].find(aside[0].string()), std::string::npos) << logs[0];

        // The fresh store works and keeps what it is given.
        store.setInt("Game_Coins", 5);
        // A second store on the same path, opened while the first is still open, reads 5 from the
        // file. It must also accept the fresh database, so the number of damaged files stays at 1.
        EXPECT_EQ(open().getInt("Game_Coins"), 5);
        EXPECT_EQ(damagedFiles().size(), 1u);
    }
}

TEST_F(PrefsStoreTest, EmptyFileIsAFreshStoreAndIsNotMovedAside) {
    // SQLite treats a file of zero length as a new, empty database, so there is nothing to
    // preserve and nothing to log.
    writeFile(file(), "");
    auto store = open();
    store.setInt("a", 1);
    EXPECT_EQ(store.getInt("a"), 1);
    EXPECT_TRUE(damagedFiles().empty());
    EXPECT_TRUE(logs.empty());
}

TEST_F(PrefsStoreTest, SecondDamageOnTheSameSecondGetsItsOwnName) {
    writeFile(file(), garbageBytes());
    { auto store = open(); }
    // Overwrites the fresh store that the first open left here. The two opens normally fall within
    // one second, so names made from the time alone would collide, and a count of 2 shows that
    // neither file replaced the other.
    writeFile(file(), garbageBytes() + "2");
    { auto store = open(); }
    EXPECT_EQ(damagedFiles().size(), 2u);
}

TEST_F(PrefsStoreTest, FileLockedByAnotherWriterIsLeftAloneNotMovedAside) {
    // The table is made with plain SQL so that the file stays in SQLite's default rollback journal
    // mode, where an exclusive transaction shuts out readers as well. In WAL mode readers would
    // still get in.
    rawSql(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
        "INSERT INTO prefs VALUES('Game_Coins', 'int', 900);");
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        auto store = open();
        EXPECT_FALSE(store.persistent());
        // The store runs in memory without the file's content, so it gives 0 and not 900. The 900
        // comes back at the end of the test, once the lock is gone.
        EXPECT_EQ(store.getInt("Game_Coins"), 0);
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find("memory"), std::string::npos) << logs[0];
    }
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(damagedFiles().empty());
    EXPECT_EQ(open().getInt("Game_Coins"), 900);
}

TEST_F(PrefsStoreTest, OpeningCreatesTheFileAndItsFolders) {
    auto path = dir / "a" / "b" / "prefs.db";
    PrefsStore store(path);
    store.setInt("x", 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

TEST_F(PrefsStoreTest, UnusablePathFallsBackToMemoryAndSaysSo) {
    // A regular file in place of a folder makes creating the path fail for root too, which
    // permission bits would not.
    writeFile(dir / "blocker", "a file where a folder should be");
    PrefsStore store(dir / "blocker" / "prefs.db", [this](std::string_view l) { logs.emplace_back(l); });
    EXPECT_FALSE(store.persistent());
    store.setInt("Game_Coins", 3);
    EXPECT_EQ(store.getInt("Game_Coins"), 3);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("memory"), std::string::npos);
    EXPECT_EQ(readFile(dir / "blocker"), "a file where a folder should be");
}

// Sorted because directory_iterator promises no order; two listings can then be compared directly.
std::vector<std::string> namesIn(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A writer killed before it closed leaves its last writes in the WAL only; a store that may not
// write the file must still read them, and make nothing beside the file while it does.
TEST_F(PrefsStoreTest, StoreThatCannotWriteReadsWhatAKilledWriterLeftInItsWal) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PrefsStore store(file());
        store.setInt("Game_Coins", 300);
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_GT(std::filesystem::file_size(file().string() + "-wal"), 0u);
    // SQLite normally makes a -shm file beside the database to read a WAL. With it removed before
    // the listing is taken, a store that creates one changes the names compared at the end.
    std::filesystem::remove(file().string() + "-shm");
    const std::vector<std::string> names = namesIn(dir);
    const std::string bytes = readFile(file()), walBytes = readFile(file().string() + "-wal");

    {
        PrefsStore look(
            file(), [this](std::string_view l) { logs.emplace_back(l); }, PrefsStore::Access::ReadOnly);
        EXPECT_EQ(look.getInt("Game_Coins"), 300);
        EXPECT_FALSE(look.persistent());
        EXPECT_FALSE(look.unreadable());
        EXPECT_TRUE(look.memoryOnlyReason().empty()) << "only looking is not a fault to report";
        // Writes to a read-only store are accepted and readable through that store; the byte
        // comparison at the end shows they did not reach the file.
        look.setInt("Game_Coins", 1);
        EXPECT_EQ(look.getInt("Game_Coins"), 1);
    }
    EXPECT_TRUE(logs.empty());

    std::filesystem::permissions(file(), std::filesystem::perms::owner_read);
    {
        auto store = open();
        EXPECT_FALSE(store.persistent());
        EXPECT_EQ(store.getInt("Game_Coins"), 300);
        store.setInt("Game_Coins", 600);
        store.setString("DailyReward", "false");
        EXPECT_EQ(store.getInt("Game_Coins"), 600) << "the run's writes stay readable";
        EXPECT_EQ(store.getString("DailyReward"), "false");
        EXPECT_FALSE(store.flush());
        ASSERT_EQ(logs.size(), 1u) << "said once";
        // Here the lack of persistence is a fault, so the reason is set and equals the logged
        // line, while the store opened as ReadOnly gave an empty one.
        EXPECT_EQ(store.memoryOnlyReason(), logs[0]);
        EXPECT_NE(logs[0].find(file().string() + " cannot be written (the file is read-only)"),
                  std::string::npos)
            << logs[0];
        EXPECT_NE(logs[0].find("memory only"), std::string::npos) << logs[0];
    }
    // Compared after both stores have closed, so a checkpoint or clean-up done on closing would be
    // noticed as well.
    EXPECT_EQ(namesIn(dir), names);
    EXPECT_EQ(readFile(file()), bytes);
    EXPECT_EQ(readFile(file().string() + "-wal"), walBytes);
    std::filesystem::permissions(file(), std::filesystem::perms::owner_all);
}

// The file size limit makes writes fail with EFBIG even for root, as a full disk would. The run goes
// on in memory with every value; when the store closes it tries the file again: with room made
// meanwhile, every change the run made is saved, and with the disk still full the file keeps what
// reached it before the failure, the failed write and later ones not.
TEST_F(PrefsStoreTest, WriteThatFailsLaterMovesTheRunIntoMemoryWithEveryValueKept) {
    for (const bool roomAtClose : {true, false}) {
        SCOPED_TRACE(roomAtClose ? "room made before the store closes"
                                 : "the disk still full when it closes");
        // The first round leaves a filled database behind, so the second has to start from an
        // empty folder.
        std::filesystem::remove_all(file().parent_path());
        std::filesystem::create_directories(file().parent_path());
        logs.clear();
        struct rlimit old {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
        // the write return an error that the store can handle.
        auto oldSignal = signal(SIGXFSZ, SIG_IGN);
        std::vector<std::string> written;
        bool stillPersistentAtLastGoodWrite = false;
        {
            auto store = open();
            store.setInt("Game_Coins", 300);
            ASSERT_TRUE(store.persistent());
            // Copying the old limits keeps the hard limit as it was, so the soft one can be raised
            // again without privileges.
            struct rlimit small = old;
            small.rlim_cur = 64 * 1024;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
            // 200 values of 1000 characters are 200,000 bytes against a limit of 65,536, so the
            // file must fill up before the loop runs out. The loop ends at the first write that
            // costs the store its persistence.
            for (int i = 0; i < 200 && store.persistent(); ++i) {
                stillPersistentAtLastGoodWrite = store.persistent();
                // Recorded before the write, so the last entry is the key whose write failed; the
                // checks after reopening rely on that.
                written.push_back("Vehicle" + std::to_string(i));
                store.setString(written.back(), std::string(1000, static_cast<char>('a' + i % 26)));
            }
            EXPECT_FALSE(store.persistent()) << "the file never filled up";
            store.setInt("Game_Coins", 900);  // after the failure: memory only, no second line

            // Includes the value whose write failed. The letter changes with i, so neighbouring
            // keys cannot be mistaken for each other.
            for (std::size_t i = 0; i < written.size(); ++i)
                EXPECT_EQ(store.getString(written[i]), std::string(1000, static_cast<char>('a' + i % 26)));
            EXPECT_EQ(store.getInt("Game_Coins"), 900);
            ASSERT_EQ(logs.size(), 1u);
            EXPECT_NE(logs[0].find("cannot write prefs store " + file().string()), std::string::npos)
                << logs[0];
            EXPECT_NE(logs[0].find("from now on progress is kept in memory until it can be written"),
                      std::string::npos)
                << logs[0];
            EXPECT_EQ(store.memoryOnlyReason(), logs[0]);
            // Has to come before the end of this block, where the store's destructor tries the
            // file again.
            if (roomAtClose) setrlimit(RLIMIT_FSIZE, &old);
        }
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldSignal);
        EXPECT_TRUE(stillPersistentAtLastGoodWrite);
        if (roomAtClose) {
            ASSERT_EQ(logs.size(), 2u);
            EXPECT_NE(logs[1].find("can be written again; the progress kept in memory meanwhile is saved"),
                      std::string::npos)
                << logs[1];
        } else {
            EXPECT_EQ(logs.size(), 1u) << "a retry that fails again says nothing";
        }

        logs.clear();
        auto store = open();
        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(logs.empty()) << logs[0];
        // 300 was committed before the limit was lowered and 900 was written after the failure, so
        // 900 is in the file only if the retry on closing succeeded.
        EXPECT_EQ(store.getInt("Game_Coins"), roomAtClose ? 900 : 300);
        // Stops one short of the end: these writes reached the file before the failure in both
        // rounds. The last key is checked separately, since it is there only when there was room
        // at closing.
        for (std::size_t i = 0; i + 1 < written.size(); ++i)
            EXPECT_TRUE(store.hasKey(written[i])) << written[i];
        EXPECT_EQ(store.hasKey(written.back()), roomAtClose);
    }
}

// A batch whose commit cannot reach the file (it is full): the run goes on in memory with the
// values from before and every write of the batch; the file keeps what it had before the batch
// while the disk stays full, and takes the whole batch in one commit once there is room.
TEST_F(PrefsStoreTest, ABatchThatCannotReachTheFileGoesOnInMemoryAndLeavesTheFileAsItWas) {
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldSignal = signal(SIGXFSZ, SIG_IGN);
    const std::string big(1000, 'x');
    // Held by pointer so that the test can close it with reset() before another store reads the
    // file.
    auto store =
        std::make_unique<PrefsStore>(file(), [this](std::string_view line) { logs.emplace_back(line); });
    store->setInt("Game_Coins", 300);
    // Not touched by the batch; it shows that values from before the failure are carried into
    // memory too.
    store->setInt("UnlockLevelsSummer", 4);
    struct rlimit small = old;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    {
        PrefsStore::Batch batch(*store);
        store->setInt("Game_Coins", 0);
        // About 200,000 bytes in one transaction against a limit of 65,536, so the batch cannot
        // fit in the file.
        for (int i = 0; i < 200; ++i) store->setString("Vehicle" + std::to_string(i), big);
    }
    EXPECT_FALSE(store->persistent()) << "the batch never filled the file";
    EXPECT_EQ(store->getInt("Game_Coins"), 0);
    EXPECT_EQ(store->getInt("UnlockLevelsSummer"), 4);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(store->getString("Vehicle" + std::to_string(i)), big) << i;
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("from now on progress is kept in memory until it can be written"),
              std::string::npos)
        << logs[0];
    EXPECT_FALSE(store->reopen()) << "the disk is still full";
    {
        // Looks at the file while the first store is still open and running in memory: the old
        // balance is there and the batch's first Vehicle key is not, so no part of the batch got
        // through.
        PrefsStore look(
            file(), [](std::string_view) {}, PrefsStore::Access::ReadOnly);
        EXPECT_EQ(look.getInt("Game_Coins"), 300);
        EXPECT_EQ(look.getInt("UnlockLevelsSummer"), 4);
        EXPECT_FALSE(look.hasKey("Vehicle0"));
    }
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldSignal);
    EXPECT_TRUE(store->reopen());
    EXPECT_TRUE(store->persistent());
    // Closed before the next open, so the values checked below come from the file and not from
    // this store's memory.
    store.reset();

    logs.clear();
    auto again = open();
    EXPECT_TRUE(again.persistent());
    EXPECT_EQ(again.getInt("Game_Coins"), 0);
    EXPECT_EQ(again.getInt("UnlockLevelsSummer"), 4);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(again.getString("Vehicle" + std::to_string(i)), big) << i;
}

TEST(PrefsStoreDefaultPath, FollowsXdgDataHomeThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied because setenv may invalidate the text getenv pointed to. Afterwards the old pointers
    // serve only to tell whether a variable was set.
    std::string savedXdg = oldXdg ? oldXdg : "";
    std::string savedHome = oldHome ? oldHome : "";

    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(PrefsStore::defaultPath(), std::filesystem::path("/data/xdg/haulroad/prefs.db"));
    // A relative XDG_DATA_HOME is treated like an unset one: the path comes from HOME, the same
    // result as after the unsetenv below.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(PrefsStore::defaultPath(),
              std::filesystem::path("/home/player/.local/share/haulroad/prefs.db"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PrefsStore::defaultPath(),
              std::filesystem::path("/home/player/.local/share/haulroad/prefs.db"));

    // XDG_DATA_HOME is unset at this point, so it needs putting back only if it had a value
    // before.
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace haulroad
