// Whole `haulroad sim` processes, timed from spawn to exit with their peak memory:
//   BM_BootToMainMenu   boot and run until the main menu is the active scene; aim at most 5 ms and
//                       8 MB. References in the same run: the same boot reading the content files
//                       instead of the build's content pack (HAULROAD_CONTENT_PACK=off), a program
//                       that links the same libraries and does nothing, and /bin/true.
//   BM_BootToMainMenuOfLevels/N  the same boot in a scratch content root whose gameplay scene holds
//                       N level files (the shipped 31 and copies of them, half summer, half winter),
//                       packed there; aim: 300 levels at most 1.25 times the 31 of the same form.
//   BM_WholeTimedLevel  winter level 5 from the drive button to time-up after its 4:30 countdown
//                       (tests/scenarios/missions-countdown.scn); aim at least 20,000 times real
//                       time, that is 270 s of game time in under 13.5 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct ProcessRun {
    double seconds = 0;
    double cpuSeconds = 0;  // user and system time: steadier than wall time on a shared machine
    double peakMegabytes = 0;
    bool ok = false;
};

/// Runs the program to its end with standard output and error discarded, with `extraEnv`
/// ("NAME=value") added to this process's environment.
ProcessRun run(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    for (const std::string& e : extraEnv) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    ProcessRun r;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &files, nullptr, args.data(), env.data()) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            r.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
            auto secs = [](const timeval& tv) {
                return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6;
            };
            r.cpuSeconds = secs(usage.ru_utime) + secs(usage.ru_stime);
            r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&files);
    return r;
}

void timeProcess(benchmark::State& state, const std::vector<std::string>& argv, double gameSeconds = 0,
                 const std::vector<std::string>& extraEnv = {}) {
    double peak = 0, total = 0, cpu = 0;
    for (auto _ : state) {
        ProcessRun r = run(argv, extraEnv);
        if (!r.ok) {
            state.SkipWithError(("the program failed: " + argv[0]).c_str());
            return;
        }
        state.SetIterationTime(r.seconds);
        peak = std::max(peak, r.peakMegabytes);
        total += r.seconds;
        cpu += r.cpuSeconds;
    }
    state.counters["peak_MB"] = peak;
    state.counters["cpu_ms"] = 1000.0 * cpu / static_cast<double>(state.iterations());
    if (gameSeconds > 0 && total > 0)
        state.counters["x_realtime"] = gameSeconds * static_cast<double>(state.iterations()) / total;
}

std::string bootScript() {
    const auto path = std::filesystem::temp_directory_path() / "haulroad-bench-boot.scn";
    std::ofstream(path) << "boot\nuntil-scene MainMenu 20\n";
    return path.string();
}

void BM_BootToMainMenu(benchmark::State& state) {
    static const std::string script = bootScript();
    timeProcess(state, {HAULROAD_BIN, "sim", "--quiet", script});
    state.SetLabel("aim <= 5 ms and <= 8 peak_MB; references: FromContentFiles, EmptyProgram, BinTrue");
}
BENCHMARK(BM_BootToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_BootToMainMenuFromContentFiles(benchmark::State& state) {
    static const std::string script = bootScript();
    timeProcess(state, {HAULROAD_BIN, "sim", "--quiet", script}, 0, {"HAULROAD_CONTENT_PACK=off"});
    state.SetLabel("reference for the boot: the same boot parsing and checking the TOML (no content pack)");
}
BENCHMARK(BM_BootToMainMenuFromContentFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_EmptyProgramWithTheSameLibraries(benchmark::State& state) {
    timeProcess(state, {EMPTY_PROGRAM_BIN});
    state.SetLabel("reference for the boot: the libraries' own start-up");
}
BENCHMARK(BM_EmptyProgramWithTheSameLibraries)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_BinTrue(benchmark::State& state) {
    timeProcess(state, {"/bin/true"});
    state.SetLabel("reference for the boot: starting any process");
}
BENCHMARK(BM_BinTrue)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A copy of the shipped content and assets with `levels` level files in the gameplay scene (the
// shipped ones and copies of them, summer and winter in turn, each mode ending with a copy of its
// level 15 as the content's rules want) and a button for each in the level selection, and its
// pack, made once the files are old enough for their stamps to settle (FileStamp::settled), as a
// build's pack usually is.
std::filesystem::path levelsRoot(int levels) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("haulroad-bench-levels-" + std::to_string(levels));
    fs::remove_all(root);
    fs::create_directories(root);
    for (const char* folder : {"content", "assets"})
        fs::copy(fs::path(HAULROAD_SOURCE_DIR) / folder, root / folder, fs::copy_options::recursive);
    std::ofstream gameplay(root / "content/scenes/gameplay.toml", std::ios::app);
    std::ofstream menu(root / "content/scenes/mainmenu.toml", std::ios::app);
    constexpr int kShipped = 31, kPerMode = 15;
    const int extra = std::max(0, levels - kShipped);
    struct Mode {
        const char* file;
        const char* container;
        const char* panel;
        const char* select;
        int last;
    };
    const Mode modes[] = {
        {"summer", "LevelsMode", "SummerLevelsPannel", "OnLevelSelectSummer", kPerMode + (extra + 1) / 2},
        {"winter", "TimeLapMode", "WinterLevelsPannel", "OnLevelSelectWinter", kPerMode + extra / 2}};
    for (const Mode& m : modes) {
        for (int n = kPerMode + 1; n <= m.last; ++n) {
            char source[32], copy[32];
            std::snprintf(source, sizeof source, "%s-%02d.toml", m.file,
                          n == m.last ? kPerMode : (n - 1) % kPerMode + 1);
            std::snprintf(copy, sizeof copy, "%s-%03d.toml", m.file, n);
            fs::copy_file(root / "content/levels" / source, root / "content/levels" / copy);
            gameplay << "\n[[object]]\npath = \"" << m.container << "/Level" << n
                     << "\"\nactive = false\ninclude = \"levels/" << copy << "\"\n";
            const std::string button =
                std::string("Canvas/LevelSelectionPannel/") + m.panel + "/Level" + std::to_string(n);
            menu
                << "\n[[object]]\npath = \"" << button << "\"\n\n[[object.component]]\ntype = \"UiButton\"\n"
                << "onClick = [{ target = \"/LevelSelection\", component = \"LevelSelection\", operation = \""
                << m.select << "\", argument = " << n << " }]\n\n[[object]]\npath = \"" << button
                << "/Lock\"\n\n[[object.component]]\ntype = \"UiRect\"\nanchorMin = [0.62, 0.06]\nanchorMax "
                   "= [0.96, 0.5]\n"
                << "aspect = 1\nrole = \"lock\"\n\n[[object.component]]\ntype = \"UiImage\"\ntexture = "
                   "\"lock\"\n\n"
                << "[[object]]\npath = \"" << button
                << "/Number\"\n\n[[object.component]]\ntype = \"UiText\"\ntext = \"" << n << "\"\n";
        }
    }
    menu.close();
    gameplay.close();
    // Older than a file time's tick, so that a run checks them by their stamps.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    const std::string pack = (root / "content.pack").string();
    ProcessRun made = run({HAULROAD_BIN, "check", root.string(), "--write-pack", pack}, {});
    if (!made.ok || !fs::exists(pack)) {
        fs::remove_all(root);
        return {};
    }
    return root;
}

void BM_BootToMainMenuOfLevels(benchmark::State& state) {
    static const std::string script = bootScript();
    // Made once for every repetition, removed when the benchmark ends.
    struct Roots {
        std::map<int, std::filesystem::path> made;
        ~Roots() {
            for (const auto& [n, root] : made) std::filesystem::remove_all(root);
        }
    };
    static Roots roots;
    const int levels = static_cast<int>(state.range(0));
    if (!roots.made.count(levels)) roots.made[levels] = levelsRoot(levels);
    const std::filesystem::path root = roots.made[levels];
    if (root.empty()) {
        state.SkipWithError("the scratch content did not pack (haulroad check failed)");
        return;
    }
    timeProcess(state, {HAULROAD_BIN, "sim", "--quiet", script}, 0,
                {"HAULROAD_CONTENT_ROOT=" + root.string()});
    state.SetLabel("levels in a scratch root; aim: 300 at most 1.25 x 31");
}
BENCHMARK(BM_BootToMainMenuOfLevels)
    ->Arg(31)
    ->Arg(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_WholeTimedLevel(benchmark::State& state) {
    timeProcess(
        state,
        {HAULROAD_BIN, "sim", "--quiet", HAULROAD_SOURCE_DIR "/tests/scenarios/missions-countdown.scn"},
        270.0);
    state.SetLabel(
        "boot, menu, winter 5 from the drive button to time-up; aim >= 20000 x_realtime; reference: 270 s of "
        "game time");
}
BENCHMARK(BM_WholeTimedLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
