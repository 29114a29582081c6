// Cost of `haulroad check` (load, check and build every scene, then let them go) on the shipped
// content with one scene grown: N more root objects side by side, or a chain N objects deep, each
// spelling its whole path. The shipped content alone is the reference. Twice N should cost about
// twice as much (the chain: about four times, as its file is four times the bytes).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/CheckCommand.h"
#include "scenes/GameTypes.h"

namespace {

namespace fs = std::filesystem;

fs::path grownRoot(const std::string& extra) {
    std::string pattern = (fs::temp_directory_path() / "haulroad-bench-XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path(".");
    for (const char* folder : {"content", "assets"})
        fs::copy(fs::path(HAULROAD_SOURCE_DIR) / folder, root / folder, fs::copy_options::recursive);
    std::ofstream(root / "content/scenes/boot.toml", std::ios::app) << "\n" << extra;
    return root;
}

void check(benchmark::State& state, const std::string& extra) {
    haulroad::registerGameTypes();
    const fs::path root = grownRoot(extra);
    for (auto _ : state) {
        std::ostringstream out, err;
        if (haulroad::app::runCheck(root, out, err, {}) != 0) state.SkipWithError(err.str().c_str());
    }
    fs::remove_all(root);
}

void BM_CheckShippedContentReference(benchmark::State& state) {
    check(state, "");
}
BENCHMARK(BM_CheckShippedContentReference)->Unit(benchmark::kMillisecond);

void BM_CheckWithRootObjects(benchmark::State& state) {
    std::string s;
    for (int i = 0; i < state.range(0); ++i) s += "[[object]]\npath = \"Extra" + std::to_string(i) + "\"\n";
    check(state, s);
}
BENCHMARK(BM_CheckWithRootObjects)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CheckWithAChain(benchmark::State& state) {
    std::string s, path;
    for (int i = 0; i < state.range(0); ++i) {
        path += (path.empty() ? "" : "/") + std::string("C") + std::to_string(i);
        s += "[[object]]\npath = \"" + path + "\"\n";
    }
    check(state, s);
}
BENCHMARK(BM_CheckWithAChain)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
