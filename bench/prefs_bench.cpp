// Cost of one committed integer write and of one write followed by a flush through PrefsStore,
// beside the same upsert made on raw SQLite with the same settings (WAL, synchronous=NORMAL).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/services/PrefsStore.h"

namespace {

// Measures three ways of writing one integer under one key: a store write, a store write with a
// flush, and a prepared SQLite upsert. Each benchmark takes a database path in a new temporary
// directory, opens it before the timed loop and removes the directory afterwards.
std::filesystem::path freshFile(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / "haulroad-bench-XXXXXX").string();
    char* dir = mkdtemp(pattern.data());
    return std::filesystem::path(dir ? dir : ".") / name;
}

void PrefsStoreSetInt(benchmark::State& state) {
    auto file = freshFile("prefs.db");
    haulroad::PrefsStore store(file);
    std::int32_t i = 0;
    // The counter gives 1, 2, 3 and so on, so each write changes the stored value.
    for (auto _ : state) store.setInt("Game_Coins", ++i);
    benchmark::DoNotOptimize(store.getInt("Game_Coins"));
    std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(PrefsStoreSetInt);

void PrefsStoreSetIntAndFlush(benchmark::State& state) {
    auto file = freshFile("prefs.db");
    haulroad::PrefsStore store(file);
    std::int32_t i = 0;
    for (auto _ : state) {
        store.setInt("_VehicleType3", ++i);
        store.flush();
    }
    std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(PrefsStoreSetIntAndFlush);

void RawSqliteUpsert(benchmark::State& state) {
    auto file = freshFile("raw.db");
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // Prepared after the table exists, since SQLite compiles against the schema. The first step
    // inserts the row; later ones hit the key conflict and update it.
    sqlite3_prepare_v2(db,
                       "INSERT INTO kv(key, type, value) VALUES(?1, 'int', ?2) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, &stmt, nullptr);
    std::int64_t i = 0;
    for (auto _ : state) {
        sqlite3_bind_text(stmt, 1, "Game_Coins", -1, SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 2, ++i);
        if (sqlite3_step(stmt) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        // A stepped statement must be reset before the next pass can bind to it again.
        sqlite3_reset(stmt);
    }
    // sqlite3_close refuses with SQLITE_BUSY while a statement is unfinalized, so this comes
    // first.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(RawSqliteUpsert);

}  // namespace
