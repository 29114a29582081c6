// The daily rollover under SIGKILL: a child process plays one menu start a day, day after day,
// taking the reward each time, and is killed at a random moment, again and again on the same
// store. After every kill each day rolled over has its reward either paid or still on offer: no
// kill leaves a day marked as rolled over with its reward never offered.
//
// HAULROAD_ROLLOVER_KILLS sets the number of kills (120 by default; run 500 or more on demand).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "core/CoreTypes.h"
#include "core/NotificationExample.h"
#include "core/PrefsKeys.h"
#include "frontend/FrontendTypes.h"
#include "frontend/MainMenuController.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/Services.h"
#include "platform/services/SimulatedSdks.h"
#include "support/TestDir.h"

namespace haulroad {
namespace {

constexpr std::int32_t kDailyCoins = MainMenuController::kRewardCoins;

/// 09:00 local time, `day` days after the 1st of March 2024.
std::time_t morningOf(int day) {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 1 + day;
    t.tm_hour = 9;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

std::int32_t dateOf(int day) {
    const std::time_t t = morningOf(day);
    std::tm tm{};
    localtime_r(&t, &tm);
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// From `first` on, one menu start a day: the rollover and the menu start together, then the daily
// reward is taken. The child reports each day once both have returned.
[[noreturn]] void playDaysUntilKilled(const std::filesystem::path& file, int first, int report) {
    Engine engine;
    SimulatedSdks sims(engine.journal());
    Services services(engine.journal(), Settings::defaults(), file, sims.backends());
    registerEngineTypes();
    registerCoreTypes();
    registerFrontendTypes();
    engine.setServices(&services);
    for (int day = first;; ++day) {
        services.device.setClock(morningOf(day));
        SceneObject& menuObject = engine.createObject("Menu");
        auto* menu = menuObject.addComponent<MainMenuController>();
        SceneObject& rolloverObject = engine.createObject("DailyRollover");
        rolloverObject.addComponent<NotificationExample>();
        engine.runFrame();
        menu->GenericFunctionMainMenu("DailyReward");
        menuObject.destroyNow();
        rolloverObject.destroyNow();
        engine.journal().clear();
        if (::write(report, &day, sizeof day) != static_cast<ssize_t>(sizeof day)) ::_exit(3);
    }
}

int killsWanted() {
    const char* env = std::getenv("HAULROAD_ROLLOVER_KILLS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 120;
}

TEST(DailyRolloverKill, NoKillLeavesADayRolledOverWithItsRewardNeverOffered) {
    const std::filesystem::path file = test::scratchDir() / "prefs.db";
    const int kills = killsWanted();
    std::mt19937 random(20261226u);
    std::map<std::int32_t, int> dayOfDate;
    int first = 0;  // the day the next child starts on: the last one rolled over, taken or not
    int daysPlayed = 0;

    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1) + " of " + std::to_string(kills));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            playDaysUntilKilled(file, first, fds[1]);
        }
        ::close(fds[1]);
        int last = -1, n = 0;
        const int days = std::uniform_int_distribution<int>(0, 12)(random);
        for (int seen = 0; seen < days && ::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);
             ++seen)
            last = n;
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped by itself";
        while (::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) last = n;
        ::close(fds[0]);

        PrefsStore store(file, [](std::string_view) {});
        ASSERT_TRUE(store.persistent());
        if (!store.hasKey(PrefsKeys::RolloverDate.name)) {
            ASSERT_EQ(last, -1) << "a day reported played left no rollover";
            ASSERT_FALSE(store.hasKey(PrefsKeys::Game_Coins.name)) << "coins paid before the first rollover";
            continue;
        }
        const int reach = std::max(last, first) + 1;
        for (int d = static_cast<int>(dayOfDate.size()); d <= reach; ++d) dayOfDate.emplace(dateOf(d), d);
        const auto rolled = dayOfDate.find(PrefsKeys::RolloverDate.read(store));
        ASSERT_NE(rolled, dayOfDate.end()) << "RolloverDate " << PrefsKeys::RolloverDate.read(store);
        const int lastRolled = rolled->second;
        ASSERT_GE(lastRolled, last) << "a day reported played was lost";
        ASSERT_LE(lastRolled, std::max(last, first) + 1) << "a day rolled over that no child reached";
        // Days 0 to lastRolled each rolled over once: each reward is paid or still on offer.
        const std::int32_t coins = PrefsKeys::Game_Coins.read(store);
        ASSERT_EQ(coins % kDailyCoins, 0) << coins;
        const bool offered = PrefsKeys::DailyReward.read(store) == "true";
        ASSERT_EQ(coins / kDailyCoins + (offered ? 1 : 0), lastRolled + 1)
            << "after day " << lastRolled << ": " << coins << " coins paid, the reward "
            << (offered ? "on offer" : "taken");
        first = lastRolled;
        daysPlayed = lastRolled + 1;
    }
    RecordProperty("kills", kills);
    RecordProperty("days", daysPlayed);
    std::cout << kills << " kills survived over " << daysPlayed << " days of daily rewards\n";
}

}  // namespace
}  // namespace haulroad
