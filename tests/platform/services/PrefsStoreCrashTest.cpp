// The store under SIGKILL: a child process writes progress in a loop (coins, unlocks, level
// numbers, truck prices, and now and then a flush, as the garage does) and is killed at a random
// moment, again and again on the same file. After every kill the store opens without a word of
// damage and holds every write that had returned in the child.
//
// HAULROAD_CRASH_KILLS sets the number of kills (200 by default; run 1000 or more on demand).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "platform/services/PrefsStore.h"
#include "support/TestDir.h"

namespace haulroad {
namespace {

const std::array<std::string, 8> kKeys = {"Game_Coins",    "UnlockLevelsSummer", "UnlockLevelsWinter",
                                          "LevelNoSummer", "LevelNoWinter",      "_VehicleType1",
                                          "_VehicleType2", "Game_TotalPoints"};

// Write number n sets key n % 8 to n; the child reports each n once its write has returned.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& file, int first, int report) {
    PrefsStore store(file, [](std::string_view) {});
    for (int n = first;; ++n) {
        store.setInt(kKeys[static_cast<std::size_t>(n) % kKeys.size()], n);
        if (n % 64 == 0) store.flush();
        if (::write(report, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(3);
    }
}

int killsWanted() {
    const char* env = std::getenv("HAULROAD_CRASH_KILLS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 200;
}

TEST(PrefsStoreCrash, EveryWriteThatReturnedSurvivesSigkillAtAnyMoment) {
    const std::filesystem::path file = test::scratchDir() / "prefs.db";
    const int kills = killsWanted();
    std::mt19937 random(20261223u);
    // What each key must hold: the last write reported for it, or the one write in flight.
    std::array<int, kKeys.size()> expected{};
    expected.fill(-1);
    int next = 0;
    int midOpen = 0;

    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1) + " of " + std::to_string(kills));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            writeUntilKilled(file, next, fds[1]);
        }
        ::close(fds[1]);
        // One kill in eight lands while the child opens (or creates) the store; the others after a
        // random number of writes, at a random moment within the next ones (flushes included).
        int last = next - 1, n = 0;
        if (round % 8 != 0) {
            const int writes = std::uniform_int_distribution<int>(1, 300)(random);
            for (int seen = 0;
                 seen < writes && ::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n); ++seen)
                last = n;
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1500)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself";

        while (::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) last = n;
        ::close(fds[0]);
        if (last < next) ++midOpen;
        const int inFlight = last + 1;

        std::vector<std::string> logs;
        PrefsStore store(file, [&](std::string_view l) { logs.emplace_back(l); });
        ASSERT_TRUE(store.persistent()) << (logs.empty() ? "" : logs[0]);
        ASSERT_FALSE(store.unreadable());
        ASSERT_TRUE(logs.empty()) << logs[0];
        for (std::size_t k = 0; k < kKeys.size(); ++k) {
            int want = expected[k];
            for (int w = next; w <= last; ++w)
                if (static_cast<std::size_t>(w) % kKeys.size() == k) want = w;
            const int got = store.getInt(kKeys[k], -1);
            const bool inFlightHere = static_cast<std::size_t>(inFlight) % kKeys.size() == k;
            ASSERT_TRUE(got == want || (inFlightHere && got == inFlight))
                << kKeys[k] << " holds " << got << ", the last write that returned set " << want;
            expected[k] = got;
        }
        next = inFlight + 1;
    }
    RecordProperty("kills", kills);
    RecordProperty("killedBeforeTheFirstWrite", midOpen);
    RecordProperty("writes", next);
    std::cout << kills << " kills survived, " << next << " writes, " << midOpen
              << " kills before the child's first write returned\n";
}

}  // namespace
}  // namespace haulroad
