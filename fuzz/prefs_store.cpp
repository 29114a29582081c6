// Fuzz target: the prefs store opened on any bytes. The input is written as the store's file (when
// its first byte is odd, a WAL lies beside it, as a killed run leaves one: the next four bytes give
// the main file's length, little-endian, and the WAL has the rest), then the store is opened, read, written
// in a batch and alone, flushed and closed, as the game does. It must never crash, and a store that says it
// is on its file must give back what it wrote when opened again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ScratchDir.h"
#include "platform/services/PrefsStore.h"

namespace {

namespace fs = std::filesystem;
using haulroad::fuzzing::writeFile;

[[noreturn]] void lost(const char* what) {
    std::fprintf(stderr, "prefs_store: a store on its file lost %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)haulroad::fuzzing::scratchDir("prefs");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Whatever the last input left (a file moved aside, a WAL) goes, so each input starts alone.
    const fs::path& dir = haulroad::fuzzing::scratchDir("prefs");
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    const fs::path file = dir / "prefs.db";
    const bool withWal = size >= 5 && (data[0] & 1);
    const std::uint8_t* body = withWal ? data + 5 : size > 0 ? data + 1 : data;
    const std::size_t bodySize = withWal ? size - 5 : size > 0 ? size - 1 : 0;
    std::size_t mainSize = bodySize;
    if (withWal) {
        const std::size_t claimed = std::size_t{data[1]} | std::size_t{data[2]} << 8 |
                                    std::size_t{data[3]} << 16 | std::size_t{data[4]} << 24;
        mainSize = claimed < bodySize ? claimed : bodySize;
    }
    writeFile(file, body, mainSize);
    if (withWal) writeFile(file.string() + "-wal", body + mainSize, bodySize - mainSize);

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
