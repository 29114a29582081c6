// The game's saves under injected faults: one play of the real game (boot, the daily reward, a
// truck bought in the garage, an item bought in the coin shop, a summer level won at its end point,
// which pays, and the completion reward taken) is run again and again on the same saved start, each time with
// the Nth read, write, sync or lock of SQLite's files failing, or the Nth allocation SQLite makes. After each
// run the store is opened again with no fault, and:
//   - it opens on its file, neither damaged nor moved aside;
//   - coins and what they bought changed together or not at all (the balance is the start's plus
//     what the kept rewards paid, less what the kept purchases cost);
//   - every success the game told (its `game` journal lines) is kept, except, with a fault that
//     lasts (a disk that died), what it told after the store said it keeps progress in memory.
//
// A clean run counts the operations of each kind; by default a bounded spread of N is tried (the
// first 4, where opening and the first writes are, then an even spread of 8: a whole play under
// the sanitizers takes about a second, and CI's share for this is small). HAULROAD_FAULTS=all
// tries every N (scripts/fuzz.sh --faults); HAULROAD_FAULT_SHARD=i/k takes every k-th of them
// from the i-th (0-based). Each kind prints its counts: N tried, faults hit, outcomes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/SimCommand.h"
#include "core/PrefsKeys.h"
#include "game/GameStartup.h"
#include "platform/services/Journal.h"
#include "platform/services/PrefsStore.h"
#include "support/SqliteFaults.h"
#include "support/TestDir.h"

namespace haulroad::apptest {
namespace {

namespace fs = std::filesystem;
using test::IoOp;

constexpr std::int32_t kStartCoins = 20000;
constexpr std::int32_t kDaily = 200, kTruck = 1500, kShopItem = 10000;
constexpr std::int32_t kLevelPay = 300;  // the end point's pay and the completion reward each
constexpr std::int32_t kYesterday = 20240604, kToday = 20240605;
constexpr std::int64_t kFirstN = 4, kSpreadN = 8;  // the N tried by default: see the top

// The player's day: the reward first, then the garage's truck 1, the coin shop's item 2 (trucks 2
// and 3), then summer level 2 (its cargo to the end point) and the completion reward. No step checks
// anything: a fault may change what the game can do, and the checks come after, on the reopened store.
constexpr const char* kPlay = R"(clock 2024-06-05T09:00:00
boot
until-scene MainMenu 20
click Canvas/MainMenuPannel/DailyRewardButton
click Canvas/Notices/RewardCongratsPannel/OkButton
click Canvas/MainMenuPannel/GarageButton
click Canvas/VehicleSelectionPannel/NextButton
click Canvas/VehicleSelectionPannel/BuyButton
click Canvas/VehicleSelectionPannel/BuyDlg/YesButton
click Canvas/VehicleSelectionPannel/BackButton
click Canvas/MainMenuPannel/ShopButton
click Canvas/ShopPanel/Item2Button
click Canvas/ShopPanel/ConfirmTrucks/Item2/YesButton
level summer 2
click Canvas/Hud/DriveButton
enter Truck LevelsMode/Level2/CargoPickup/Wood
seconds 1.6
enter Truck LevelsMode/Level2/EndPoint
seconds 2.6
click Canvas/CompletePannel/RewardButton
frames 2
)";

/// A save from yesterday: coins enough for both purchases, yesterday's reward taken, level 2 open.
void writeStart(const fs::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    PrefsStore store(file, [](std::string_view) {});
    PrefsStore::Batch all(store);
    PrefsKeys::Game_Coins.write(store, kStartCoins);
    PrefsKeys::RolloverDate.write(store, kYesterday);
    PrefsKeys::currentdate.write(store, kYesterday % 100);
    PrefsKeys::DailyReward.write(store, "false");
    PrefsKeys::UnlockLevelsSummer.write(store, 2);
    PrefsKeys::LevelNoSummer.write(store, 2);
}

struct Played {
    int exit = -1;
    std::vector<JournalEntry> journal;
    std::string err;
};

/// The shipped content, read and checked once for all the plays: reading it again at each boot was
/// a third of a play's time, and no fault armed here (SQLite's) reaches it.
const game::LoadedGame& shippedGame() {
    static const std::shared_ptr<const game::LoadedGame> loaded = game::loadGame();
    return *loaded;
}

Played play(const fs::path& file) {
    app::SimCommand::Options options;
    options.script = "-";
    options.prefs = file;
    options.settings = test::sourceRoot() / "config" / "settings.toml";
    options.quiet = true;
    Played p;
    options.onJournalEntry = [&p](const JournalEntry& e) { p.journal.push_back(e); };
    std::istringstream in(kPlay);
    std::ostringstream out, err;
    p.exit = app::SimCommand(options, [](Engine& engine) {
                 return game::registerGame(engine, shippedGame());
             }).run(in, out, err);
    p.err = err.str();
    return p;
}

/// What a reopened store holds of the day's play, each thing whole or not at all.
struct Kept {
    bool daily = false, truck = false, shop = false, unlocked = false;
    int levelPays = 0;  // of the end point's pay and the completion reward, how many are kept
    std::string fault;  // empty when the store is consistent
};

Kept readBack(const fs::path& file) {
    std::vector<std::string> logs;
    Kept k;
    PrefsStore store(file, [&](std::string_view l) { logs.emplace_back(l); });
    if (!store.persistent() || store.unreadable() || !logs.empty()) {
        k.fault = "the store does not open cleanly: " + (logs.empty() ? store.memoryOnlyReason() : logs[0]);
        return k;
    }
    const std::int32_t rolled = PrefsKeys::RolloverDate.read(store);
    const std::string reward = PrefsKeys::DailyReward.read(store);
    if (rolled != kYesterday && rolled != kToday) k.fault = "RolloverDate " + std::to_string(rolled);
    k.daily = rolled == kToday && reward == "false";
    auto owned = [&](int truck) { return store.getInt(PrefsKeys::VehicleType(truck), -1) == 0; };
    k.truck = owned(1);
    k.shop = owned(2) && owned(3);
    if (owned(2) != owned(3)) k.fault = "the shop item gave one of its two trucks";
    const std::int32_t unlock = PrefsKeys::UnlockLevelsSummer.read(store);
    k.unlocked = unlock == 3;
    if (unlock != 2 && unlock != 3) k.fault = "UnlockLevelsSummer " + std::to_string(unlock);
    const std::int32_t coins = PrefsKeys::Game_Coins.read(store);
    const std::int32_t known =
        kStartCoins + (k.daily ? kDaily : 0) - (k.truck ? kTruck : 0) - (k.shop ? kShopItem : 0);
    const std::int32_t extra = coins - known;
    k.levelPays = extra / kLevelPay;
    if (extra < 0 || extra % kLevelPay != 0 || k.levelPays > 2) {
        k.fault = "coins " + std::to_string(coins) + " are not what the kept changes make (" +
                  std::to_string(known) + (k.daily ? " with the daily reward" : "") +
                  (k.truck ? ", truck 1" : "") + (k.shop ? ", shop item 2" : "") +
                  ", and 300 or 600 more with the level's pay)";
    }
    return k;
}

int told(const std::vector<JournalEntry>& journal, std::size_t until, std::string_view text) {
    int n = 0;
    for (std::size_t i = 0; i < until && i < journal.size(); ++i)
        n += journal[i].kind == "game" && journal[i].text == text;
    return n;
}

/// The first success the game told that the reopened store lost, or empty. A lasting fault exempts
/// what was told from the first frame in which the store said it keeps progress in memory (the
/// player is told so in the same frame as the purchase that could not be saved), or everything
/// when it said so while opening, before the play began.
std::string lostSuccess(const Played& p, const Kept& k, bool sticky) {
    std::size_t until = p.journal.size();
    if (sticky) {
        if (p.err.find("kept in memory") != std::string::npos) until = 0;
        for (std::size_t i = 0; i < p.journal.size() && until == p.journal.size(); ++i) {
            if (p.journal[i].kind == "log" && p.journal[i].text.find("kept in memory") != std::string::npos) {
                until = i;
                while (until > 0 && p.journal[until - 1].frame == p.journal[i].frame) --until;
            }
        }
    }
    const std::pair<const char*, bool> claims[] = {{"reward taken: daily reward", k.daily},
                                                   {"truck bought: 1", k.truck},
                                                   {"shop item bought: 2", k.shop},
                                                   {"level unlocked: summer 3", k.unlocked}};
    for (const auto& [text, kept] : claims)
        if (!kept && told(p.journal, until, text) > 0)
            return std::string("told \"") + text + "\" but it is not kept";
    if (const int paid = told(p.journal, until, "coins paid: 300"); paid > k.levelPays)
        return "told \"coins paid: 300\" " + std::to_string(paid) + " times in the level, " +
               std::to_string(k.levelPays) + " kept";
    return {};
}

/// What the runs of one kind of fault came to, printed once at the end of the kind.
struct Tally {
    std::int64_t tried = 0, hit = 0;
    std::map<std::string, int> outcomes;
    void print(const std::string& what, std::int64_t total) const {
        std::cout << what << ": " << total << " in a clean run, " << tried << " N tried, " << hit
                  << " faults hit;";
        for (const auto& [outcome, n] : outcomes) std::cout << ' ' << outcome << " " << n << ';';
        std::cout << '\n';
    }
};

std::string outcomeOf(const Played& p, const Kept& k) {
    bool memory = p.err.find("kept in memory") != std::string::npos;
    for (const JournalEntry& e : p.journal)
        memory = memory || (e.kind == "log" && e.text.find("kept in memory") != std::string::npos);
    std::string o = p.exit == 0 ? "played through" : "a step failed";
    if (memory) o += " (in memory for a while)";
    const int keptCount = k.daily + k.truck + k.shop + k.unlocked + k.levelPays;
    return o + ", " + std::to_string(keptCount) + "/6 kept";
}

class FaultInjection : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = test::scratchDir();
        start_ = dir_ / "start.db";
        writeStart(start_);
    }

    /// The run's store: a copy of the saved start.
    fs::path freshCopy() {
        const fs::path file = dir_ / "prefs.db";
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
        fs::copy_file(start_, file);
        return file;
    }

    /// One run under whatever is armed; false (with the failure reported) when a check fails.
    bool runAndCheck(const std::string& what, bool sticky, const std::function<void()>& disarm, Tally& tally,
                     const std::function<std::int64_t()>& hits) {
        const fs::path file = freshCopy();
        const Played p = play(file);
        const std::int64_t hit = hits();
        disarm();
        const Kept k = readBack(file);
        ++tally.tried;
        tally.hit += hit;
        ++tally.outcomes[hit == 0 ? "no fault reached" : outcomeOf(p, k)];
        EXPECT_TRUE(k.fault.empty()) << what << ": " << k.fault << "\n" << p.err;
        const std::string lost = k.fault.empty() ? lostSuccess(p, k, sticky) : "";
        EXPECT_TRUE(lost.empty()) << what << ": " << lost << "\n" << p.err;
        return k.fault.empty() && lost.empty();
    }

    fs::path dir_, start_;
};

TEST_F(FaultInjection, CleanPlayKeepsEverythingItTold) {
    const Played p = play(freshCopy());
    ASSERT_EQ(p.exit, 0) << p.err;
    const Kept k = readBack(dir_ / "prefs.db");
    ASSERT_TRUE(k.fault.empty()) << k.fault;
    EXPECT_TRUE(k.daily && k.truck && k.shop && k.unlocked && k.levelPays == 2)
        << "the play does not reach every change it is meant to: daily " << k.daily << ", truck " << k.truck
        << ", shop " << k.shop << ", unlock " << k.unlocked << ", level pays " << k.levelPays << "\n"
        << p.err;
    EXPECT_TRUE(lostSuccess(p, k, false).empty());
}

TEST_F(FaultInjection, FailedFileOperationsLoseNothingTold) {
    test::SqliteIoFaults faults;
    faults.disarm();
    (void)play(freshCopy());
    std::map<IoOp, std::int64_t> totals;
    for (IoOp op : test::kIoOps) totals[op] = faults.count(op);
    for (const bool sticky : {false, true}) {
        for (IoOp op : test::kIoOps) {
            Tally tally;
            int failures = 0;
            for (std::int64_t n : test::faultNumbers(totals[op], kFirstN, kSpreadN)) {
                faults.arm(op, n, sticky);
                const std::string what =
                    std::string(sticky ? "every " : "the ") + std::string(test::ioOpName(op)) +
                    (sticky ? " from number " : " number ") + std::to_string(n) + " failing";
                if (!runAndCheck(
                        what, sticky, [&] { faults.disarm(); }, tally, [&] { return faults.faultsHit(); }) &&
                    ++failures >= 3)
                    break;  // the first few say enough
            }
            tally.print(
                std::string(sticky ? "lasting " : "one ") + std::string(test::ioOpName(op)) + " fault",
                totals[op]);
        }
    }
}

TEST_F(FaultInjection, FailedAllocationsLoseNothingTold) {
    test::SqliteAllocFaults faults;
    faults.disarm();
    (void)play(freshCopy());
    const std::int64_t total = faults.count();
    for (const bool sticky : {false, true}) {
        Tally tally;
        int failures = 0;
        for (std::int64_t n : test::faultNumbers(total, kFirstN, kSpreadN)) {
            faults.arm(n, sticky);
            const std::string what =
                std::string(sticky ? "every allocation from number " : "allocation number ") +
                std::to_string(n) + " failing";
            if (!runAndCheck(
                    what, sticky, [&] { faults.disarm(); }, tally, [&] { return faults.faultsHit(); }) &&
                ++failures >= 3)
                break;
        }
        tally.print(sticky ? "lasting allocation fault" : "one allocation fault", total);
    }
}

}  // namespace
}  // namespace haulroad::apptest
