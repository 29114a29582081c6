// Fuzz target: the prefs store opened on any bytes. The input is written as the store's file (when
// its first byte is odd, a WAL lies beside it, as a killed run leaves one: the next four bytes give
// the main file's length, little-endian, and the WAL has the rest), then the store is opened, read, written
// in a batch and alone, flushed and closed, as the game does. It must never crash, and a store that says it
// is on its file must give back what it wrote when opened again.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/services/PrefsStore.h"

namespace {

namespace fs = std::filesystem;

fs::path gDir;

void removeDir() {
    std::error_code ec;
    if (!gDir.empty()) fs::remove_all(gDir, ec);
}

void writeBytes(const fs::path& p, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

[[noreturn]] void lost(const char* what) {
    std::fprintf(stderr, "prefs_store: a store on its file lost %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (fs::temp_directory_path() / "haulroad-fuzz-prefs-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    gDir = pattern;
    std::atexit(removeDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Whatever the last input left (a file moved aside, a WAL) goes, so each input starts alone.
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(gDir, ec)) fs::remove_all(e.path(), ec);
    const fs::path file = gDir / "prefs.db";
    const bool withWal = size >= 5 && (data[0] & 1);
    const std::uint8_t* body = withWal ? data + 5 : size > 0 ? data + 1 : data;
    const std::size_t bodySize = withWal ? size - 5 : size > 0 ? size - 1 : 0;
    std::size_t mainSize = bodySize;
    if (withWal) {
        const std::size_t claimed = std::size_t{data[1]} | std::size_t{data[2]} << 8 |
                                    std::size_t{data[3]} << 16 | std::size_t{data[4]} << 24;
        mainSize = claimed < bodySize ? claimed : bodySize;
    }
    writeBytes(file, body, mainSize);
    if (withWal) writeBytes(file.string() + "-wal", body + mainSize, bodySize - mainSize);

    bool persistent = false;
    {
        haulroad::PrefsStore store(file, [](std::string_view) {});
        for (const haulroad::PrefsEntry& e : store.entries()) (void)store.hasKey(e.key);
        const std::int32_t coins = store.getInt("Game_Coins", 0);
        (void)store.getFloat("Volume", 1.0f);
        (void)store.getString("DailyReward");
        {
            haulroad::PrefsStore::Batch purchase(store);
            store.setInt("Game_Coins", coins / 2);
            store.setInt("Vehicle1", 0);
        }
        store.setString("DailyReward", "false");
        store.setFloat("Volume", 0.5f);
        store.deleteKey("LevelNoSummer");
        store.flush();
        persistent = store.persistent();
    }
    if (!persistent) return 0;
    haulroad::PrefsStore again(file, [](std::string_view) {});
    if (!again.persistent()) lost("its file: it does not open again for writing");
    if (again.getInt("Vehicle1", -1) != 0) lost("a purchase");
    if (again.getString("DailyReward") != "false") lost("a string");
    if (again.getFloat("Volume", 1.0f) != 0.5f) lost("a float");
    if (again.hasKey("LevelNoSummer")) lost("a deletion");
    return 0;
}
