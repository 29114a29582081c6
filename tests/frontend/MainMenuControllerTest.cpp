// The main menu: its start-up without the ad manager, the stored switches it applies, the two
// rewards at the top of the balance, the video's conditions, the catch-all command, the links, the
// coin shop's items and the level buttons it opens from stored counts of any value.
#include "frontend/MainMenuController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <sstream>

#include "MenuWorld.h"
#include "ads/LoadMainMenuAds.h"
#include "core/GameManager.h"
#include "core/NotificationExample.h"
#include "core/PrefsKeys.h"
#include "platform/engine/AudioSource.h"

namespace haulroad {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

class MainMenuTest : public test::MenuWorld {
  protected:
    MainMenuTest() { sounds.first_gameplay_sound = std::make_shared<AudioClip>("theme", 60.0f); }

    /// Every stored key with its value, to show that a step changed none.
    std::vector<std::string> stored() {
        std::vector<std::string> out;
        for (const PrefsEntry& e : prefs().entries()) {
            std::visit(
                [&](const auto& v) {
                    std::ostringstream s;
                    s << e.key << "=" << v;
                    out.push_back(s.str());
                },
                e.value);
        }
        return out;
    }
    std::int32_t coins() { return PrefsKeys::Game_Coins.read(prefs()); }
    bool shown(const Ref<SceneObject>& o) const { return o->activeSelf(); }
    /// The third ad SDK initialised, with its placement loaded.
    void readyVideoAd() {
        services.thirdAds.initialize("menu", false);
        for (int i = 0; i < 600 && !services.thirdAds.isReady(); ++i) engine.runFrame();
        ASSERT_TRUE(services.thirdAds.isReady());
    }
};

TEST_F(MainMenuTest, StartsWithoutTheAdManagerAndSetsTheMenuUp) {
    PrefsKeys::Game_Coins.write(prefs(), 750);
    auto& g = buildGarage({0});
    auto& m = buildMenu(&g);
    m.MenuPanel->setActive(false);
    for (auto* panel : {&m.LevelSelectionPanel, &m.QuitPanel, &m.StorePanel, &m.ShopPanel, &m.PPanel})
        (*panel)->setActive(true);
    engine.setTimeScale(0);
    engine.runFrame();

    EXPECT_TRUE(logged(
        "MainMenuController on 'Menu': the ad manager AdManager1 is missing; hiding the banner skipped."));
    EXPECT_TRUE(shown(m.Garageobj));
    EXPECT_EQ(engine.timeScale(), 1);
    EXPECT_TRUE(shown(m.MenuPanel));
    EXPECT_FALSE(shown(m.LevelSelectionPanel));
    EXPECT_FALSE(shown(m.QuitPanel));
    EXPECT_FALSE(shown(m.StorePanel));
    EXPECT_TRUE(shown(m.ShopPanel)) << "the start-up leaves the shop as it is";
    EXPECT_TRUE(shown(m.PPanel)) << "and the privacy notice";
    EXPECT_EQ(m.CoinsText->text(), "750");
    EXPECT_EQ(GameManager::Instance(engine).Coins(), 750);
    EXPECT_EQ(engine.screenSleepTimeout(), Engine::kNeverSleep);
}

// "sound": 0 or absent is on, 1 is off, anything else leaves the switch as authored and the music
// alone. The music source is switched on in every case: a pause in a level left it off.
TEST_F(MainMenuTest, TheStoredMusicSwitchDecidesTheButtonsAndTheMusic) {
    struct Case {
        std::optional<std::int32_t> sound;
        bool onShown, offShown, musicStarted;
    };
    const Case cases[] = {
        {std::nullopt, true, false, true}, {0, true, false, true},    {1, false, true, false},
        {2, false, false, false},          {-1, false, false, false}, {kMin, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound ? std::to_string(*c.sound) : "absent");
        startOver();
        if (c.sound) PrefsKeys::sound.write(prefs(), *c.sound);
        AudioSource* music = sounds.audio_source.get();
        music->setEnabled(false);
        music->volume = 1;
        auto& m = buildMenu();
        engine.runFrame();
        EXPECT_EQ(shown(m.SoundOnButton), c.onShown);
        EXPECT_EQ(shown(m.SoundOFFButton), c.offShown);
        EXPECT_EQ(countOf("sound", "play theme"), c.musicStarted ? 1 : 0);
        EXPECT_TRUE(music->enabled());
        EXPECT_FLOAT_EQ(music->volume, 0.75f);
    }
}

// "DailyReward": "false" turns the button off, "true" on; anything else, absent included, leaves
// the button and its background as the scene authored them.
TEST_F(MainMenuTest, TheStoredRewardStateDecidesTheRewardButton) {
    struct Case {
        std::optional<std::string> state;
        bool authored;
        bool available;
    };
    const Case cases[] = {
        {"false", true, false}, {"false", false, false},    {"true", false, true},
        {"true", true, true},   {std::nullopt, true, true}, {std::nullopt, false, false},
        {"", true, true},       {"TRUE", false, false},     {"False", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.state ? "'" + *c.state + "'" : std::string("absent")) +
                     (c.authored ? ", authored on" : ", authored off"));
        startOver();
        if (c.state) PrefsKeys::DailyReward.write(prefs(), *c.state);
        auto& m = buildMenu();
        m.DailyRewardButton->interactable = c.authored;
        m.DailyRewardBg->setEnabled(c.authored);
        engine.runFrame();
        EXPECT_EQ(m.DailyRewardButton->interactable, c.available);
        EXPECT_EQ(m.DailyRewardBg->enabled(), c.available);
    }
}

// Both rewards add 200 to the stored balance and show it in the menu and the garage; at the top of
// a 32-bit balance they stop there instead of wrapping to a negative one.
TEST_F(MainMenuTest, RewardsPayTwoHundredAndStopAtTheTopOfTheBalance) {
    struct Case {
        std::int32_t before, after;
    };
    const Case cases[] = {{0, 200}, {-50, 150}, {kMax - 200, kMax}, {kMax - 199, kMax}, {kMax, kMax}};
    auto& g = buildGarage({0});
    auto& m = buildMenu(&g);
    engine.runFrame();
    readyVideoAd();
    LoadMainMenuAds::tooglemainmenu = true;
    services.device.setReachability(Reachability::LocalAreaNetwork);
    for (const char* command : {"DailyReward", "WatchVideo"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(command) + " from " + std::to_string(c.before));
            PrefsKeys::Game_Coins.write(prefs(), c.before);
            PrefsKeys::DailyReward.write(prefs(), "true");
            for (int i = 0; i < 600 && !services.thirdAds.isReady(); ++i) engine.runFrame();
            m.GenericFunctionMainMenu(command);
            EXPECT_EQ(coins(), c.after);
            EXPECT_EQ(GameManager::Instance(engine).Coins(), c.after);
            EXPECT_EQ(m.CoinsText->text(), std::to_string(c.after));
            EXPECT_EQ(g.TotalCoinsText->text(), std::to_string(c.after));
        }
    }
    EXPECT_TRUE(shown(m.RewardCongratsPannel));
    EXPECT_FALSE(shown(m.VideoNotAvailablePannel));
}

// The video pays only when the device is online, the menu was entered online and an ad is ready;
// otherwise the notice, and nothing is paid or shown.
TEST_F(MainMenuTest, TheVideoRewardNeedsTheNetworkTheOnlineEntryAndAReadyAd) {
    struct Case {
        Reachability network;
        bool enteredOnline, adReady;
        bool paid;
    };
    // The SDK starts uninitialised, so the first case has no ad; every later one loads one.
    const Case cases[] = {
        {Reachability::CarrierData, true, false, false},      {Reachability::NotReachable, true, true, false},
        {Reachability::LocalAreaNetwork, false, true, false}, {Reachability::CarrierData, true, true, true},
        {Reachability::LocalAreaNetwork, true, true, true},
    };
    auto& m = buildMenu();
    engine.runFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.network)) +
                     (c.enteredOnline ? " entered online" : "") + (c.adReady ? " ad ready" : ""));
        services.device.setReachability(Reachability::LocalAreaNetwork);
        if (c.adReady) readyVideoAd();
        ASSERT_EQ(services.thirdAds.isReady(), c.adReady);
        services.device.setReachability(c.network);
        LoadMainMenuAds::tooglemainmenu = c.enteredOnline;
        m.VideoNotAvailablePannel->setActive(false);
        PrefsKeys::Game_Coins.write(prefs(), 10);
        engine.journal().clear();
        m.GenericFunctionMainMenu("WatchVideo");
        EXPECT_EQ(coins(), c.paid ? 210 : 10);
        EXPECT_EQ(shown(m.VideoNotAvailablePannel), !c.paid);
        EXPECT_EQ(countOf("ad", "third placement show"), c.paid ? 1 : 0);
        EXPECT_EQ(clicks(), 1);
        if (c.paid) {
            // Paid before the ad is asked for, so a player who closes it at once keeps the coins.
            const auto& all = engine.journal().entries();
            const auto at = [&](const std::string& kind, const std::string& text) {
                return std::find_if(all.begin(), all.end(), [&](const auto& e) {
                    return e.kind == kind && e.text.find(text) != std::string::npos;
                });
            };
            EXPECT_LT(at("game", "coins paid: 200"), at("ad", "third placement show"));
        }
    }
}

// A command the menu does not know, however close to one it knows, closes the four screens over
// the menu and leaves the main panel, the store and the links alone.
TEST_F(MainMenuTest, UnknownCommandsCloseTheScreensOverTheMenu) {
    auto& m = buildMenu();
    engine.runFrame();
    for (const std::string command : {"", "CloseShop", "vehicleselection", "VehicleSelection ", "RateUs",
                                      "Daily Reward", "watchvideo", "Exit\n"}) {
        for (bool menuShown : {true, false}) {
            SCOPED_TRACE("'" + command + "'" + (menuShown ? " over the menu" : ""));
            m.MenuPanel->setActive(menuShown);
            for (auto* panel : {&m.LevelSelectionPanel, &m.QuitPanel, &m.StorePanel, &m.ShopPanel})
                (*panel)->setActive(true);
            const auto before = stored();
            engine.journal().clear();
            m.GenericFunctionMainMenu(command);
            EXPECT_FALSE(shown(m.LevelSelectionPanel));
            EXPECT_FALSE(shown(m.QuitPanel));
            EXPECT_FALSE(shown(m.StorePanel));
            EXPECT_FALSE(shown(m.ShopPanel));
            EXPECT_EQ(shown(m.MenuPanel), menuShown);
            EXPECT_EQ(clicks(), 1);
            EXPECT_EQ(countOf("link", ""), 0);
            EXPECT_EQ(countOf("quit", ""), 0);
            EXPECT_EQ(stored(), before);
        }
    }
}

// The two links are deployment settings: each command opens its own, and neither stores anything.
TEST_F(MainMenuTest, LinksOpenTheirSettingsAndChangeNoKey) {
    services.settings.MoreGamesLink = "https://store.example/developer";
    services.settings.MainMenuRateLink = "https://store.example/app";
    services.settings.GameplayRateLink = "https://store.example/app-from-play";
    PrefsKeys::Game_Coins.write(prefs(), 5);
    auto& m = buildMenu();
    engine.runFrame();
    const auto before = stored();
    engine.journal().clear();
    m.GenericFunctionMainMenu("MoreGame");
    m.GenericFunctionMainMenu("Rateus");
    std::vector<std::string> links;
    for (const auto& e : engine.journal().entries()) {
        if (e.kind == "link") links.push_back(e.text);
    }
    EXPECT_EQ(links, (std::vector<std::string>{"open https://store.example/developer",
                                               "open https://store.example/app"}));
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(clicks(), 2);
}

// The level items raise the stored counts to their value and keep a larger one; items 3 and 4 open
// the buttons at once, item 6 from the next start of the level selection. A balance equal to the
// price buys; one coin less buys nothing and says so.
TEST_F(MainMenuTest, LevelItemsRaiseTheCountsAndOpenTheirButtons) {
    struct Case {
        std::int32_t item, coins, summer, winter;
        bool bought;
        std::int32_t summerAfter, winterAfter;
        std::string summerLocks, winterLocks;
    };
    const auto none = opened(0, 15);
    const Case cases[] = {
        {3, 10000, 1, 1, true, 10, 10, opened(10, 5), opened(10, 5)},
        {3, 10001, 4, 12, true, 10, 12, opened(10, 5), opened(12, 3)},
        {3, 25000, 9, 15, true, 10, 15, opened(10, 5), opened(15, 0)},
        {3, 9999, 1, 1, false, 1, 1, none, none},
        {4, 20000, 3, 2, true, 3, 15, none, opened(15, 0)},
        {4, 19999, 3, 2, false, 3, 2, none, none},
        {6, 30000, 1, 12, true, 15, 15, none, none},
        {6, 29999, 1, 1, false, 1, 1, none, none},
        {3, -1, 1, 1, false, 1, 1, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item) + " with " + std::to_string(c.coins) + " coins");
        startOver();
        auto& g = buildGarage({0, 1500, 4250, 9000, 18750});
        auto& m = buildMenu(&g);
        engine.runFrame();
        PrefsKeys::Game_Coins.write(prefs(), c.coins);
        PrefsKeys::UnlockLevelsSummer.write(prefs(), c.summer);
        PrefsKeys::UnlockLevelsWinter.write(prefs(), c.winter);
        engine.journal().clear();
        m.UnlockShopsThings(c.item);
        const std::int32_t price = c.item == 3 ? 10000 : c.item == 4 ? 20000 : 30000;
        EXPECT_EQ(coins(), c.bought ? c.coins - price : c.coins);
        EXPECT_EQ(m.CoinsText->text(), std::to_string(coins()));
        EXPECT_EQ(g.TotalCoinsText->text(), std::to_string(coins()));
        EXPECT_EQ(shown(m.congratsPanel), c.bought);
        EXPECT_EQ(shown(m.NotEnoughCoins), !c.bought);
        EXPECT_EQ(PrefsKeys::UnlockLevelsSummer.read(prefs()), c.summerAfter);
        EXPECT_EQ(PrefsKeys::UnlockLevelsWinter.read(prefs()), c.winterAfter);
        EXPECT_EQ(locks(*m.LS->SummerLevelsPannel.get()), c.summerLocks);
        EXPECT_EQ(locks(*m.LS->WinterLevelsPannel.get()), c.winterLocks);
        EXPECT_EQ(clicks(), 1);
        for (std::int32_t k = 0; k < 5; ++k) {
            EXPECT_EQ(prefs().getInt(PrefsKeys::VehicleType(10 + k), -1), c.item == 6 && c.bought ? 0 : -1)
                << "truck " << k << ": item 6 owns every truck";
        }
    }
}

// The truck items own the trucks at their positions of the garage list; items 1, 2 and 6 redraw
// the garage at once, item 5 at its next redraw.
TEST_F(MainMenuTest, TruckItemsOwnTheirTrucks) {
    struct Case {
        std::int32_t item, price;
        std::vector<std::int32_t> owned;
        bool redrawn;
    };
    const Case cases[] = {
        {1, 5000, {0, 1}, true},
        {2, 10000, {2, 3}, true},
        {5, 18000, {0, 1, 2, 3}, false},
        {6, 30000, {0, 1, 2, 3, 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item));
        startOver();
        auto& g = buildGarage({0, 1500, 4250, 9000, 18750});
        auto& m = buildMenu(&g);
        engine.runFrame();
        g.type().setField(g, "VehicleID", Value(std::int32_t{c.owned.back()}));
        g.UpdateUI();
        ASSERT_TRUE(g.BuyButton->activeSelf());
        PrefsKeys::Game_Coins.write(prefs(), c.price);
        m.UnlockShopsThings(c.item);
        EXPECT_EQ(coins(), 0);
        for (std::int32_t k = 0; k < 5; ++k) {
            const bool owned = k == 0 || std::find(c.owned.begin(), c.owned.end(), k) != c.owned.end();
            EXPECT_EQ(g.Vehicles_List[static_cast<std::size_t>(k)]->VehiclePrice() == 0, owned)
                << "truck " << k;
        }
        EXPECT_EQ(g.PlayButton->activeSelf(), c.redrawn);
        EXPECT_EQ(g.BuyButton->activeSelf(), !c.redrawn);
    }
}

// An item whose grant would change nothing (its trucks owned, its counts reached: counts are never
// lowered) is shown as owned and is not sold, whatever the balance: no coins, no notice, no
// purchase in the journal. One thing left to give and it sells as ever.
TEST_F(MainMenuTest, AnItemWithNothingLeftToGiveIsShownOwnedAndNotSold) {
    struct Case {
        const char* what;
        std::int32_t item;
        std::vector<std::int32_t> prices;
        std::int32_t summer, winter, coins;
        bool sold;
    };
    const std::vector<std::int32_t> allOwned{0, 0, 0, 0, 0};
    const Case cases[] = {
        {"item 1, trucks 0 and 1 owned", 1, {0, 0, 4250, 9000, 18750}, 0, 0, 50000, false},
        {"item 1, an owned truck priced below 0", 1, {0, -1000, 4250, 9000, 18750}, 0, 0, 50000, false},
        {"item 1, truck 1 locked", 1, {0, 1500, 0, 0, 18750}, 0, 0, 50000, true},
        {"item 2, trucks 2 and 3 owned", 2, {0, 1500, 0, 0, 18750}, 0, 0, 50000, false},
        {"item 3, both counts at 10 or more", 3, {0, 1500, 4250, 9000, 18750}, 10, 12, 50000, false},
        {"item 3, the summer count below 10", 3, {0, 1500, 4250, 9000, 18750}, 9, 15, 50000, true},
        {"item 4, every winter level open", 4, {0, 1500, 4250, 9000, 18750}, 0, 15, 50000, false},
        {"item 5, trucks 0 to 3 owned", 5, {0, 0, 0, 0, 18750}, 0, 0, 50000, false},
        {"item 5, truck 3 locked", 5, {0, 0, 0, 9000, 18750}, 0, 0, 50000, true},
        {"item 6, every level and truck", 6, allOwned, 15, 15, 50000, false},
        {"item 6, the last truck locked", 6, {0, 0, 0, 0, 18750}, 15, 15, 50000, true},
        {"item 1 owned, too few coins", 1, {0, 0, 4250, 9000, 18750}, 0, 0, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        auto& g = buildGarage(c.prices);
        auto& m = buildMenu(&g);
        PrefsKeys::UnlockLevelsSummer.write(prefs(), c.summer);
        PrefsKeys::UnlockLevelsWinter.write(prefs(), c.winter);
        PrefsKeys::Game_Coins.write(prefs(), c.coins);
        engine.runFrame();
        UiButton& button = *m.ShopItemButtons[static_cast<std::size_t>(c.item - 1)].get();
        EXPECT_EQ(button.interactable, c.sold) << "shown for sale at the menu's start";
        EXPECT_EQ(button.object().child(0)->activeSelf(), !c.sold) << "the owned mark";
        const auto before = stored();
        engine.journal().clear();
        m.UnlockShopsThings(c.item);
        EXPECT_EQ(coins() < c.coins, c.sold);
        EXPECT_EQ(shown(m.congratsPanel), c.sold);
        EXPECT_FALSE(shown(m.NotEnoughCoins));
        EXPECT_EQ(countOf("game", "shop item bought"), c.sold ? 1 : 0);
        if (!c.sold) {
            EXPECT_EQ(stored(), before);
            EXPECT_TRUE(logged("MainMenuController: shop item " + std::to_string(c.item) +
                               " would give nothing that is not owned already; it is not sold."));
        }
        EXPECT_EQ(clicks(), 1);
        EXPECT_EQ(m.CoinsText->text(), std::to_string(coins()));
    }
}

// The shop shows an item as owned as soon as a purchase leaves it nothing to give: at once after
// the purchase, and when the shop opens after a truck was bought in the garage.
TEST_F(MainMenuTest, TheShopShowsAnItemOwnedOnceNothingIsLeftToGive) {
    auto& g = buildGarage({0, 1500, 4250, 9000, 18750});
    auto& m = buildMenu(&g);
    engine.runFrame();
    UiButton& item1 = *m.ShopItemButtons[0].get();
    UiButton& item5 = *m.ShopItemButtons[4].get();
    PrefsKeys::Game_Coins.write(prefs(), 50000);
    m.UnlockShopsThings(1);
    EXPECT_FALSE(item1.interactable);
    EXPECT_TRUE(item1.object().child(0)->activeSelf());
    EXPECT_TRUE(item5.interactable) << "trucks 2 and 3 are still to give";
    g.Vehicles_List[2]->setVehiclePrice(0);
    g.Vehicles_List[3]->setVehiclePrice(0);
    m.GenericFunctionMainMenu("Shop");
    EXPECT_FALSE(item5.interactable);
    EXPECT_TRUE(item5.object().child(0)->activeSelf());
    EXPECT_TRUE(m.ShopItemButtons[5]->interactable) << "item 6 still has levels and truck 4";
}

// A purchase and the daily reward are each one commit of the store: a kill can come between two
// commits, never inside one, so it cannot take the coins and leave the item out (or use the day's
// reward up unpaid).
TEST_F(MainMenuTest, EachPurchaseAndTheDailyRewardIsOneCommit) {
    for (std::int32_t item = 1; item <= 6; ++item) {
        SCOPED_TRACE("item " + std::to_string(item));
        startOver();
        auto& g = buildGarage({0, 1500, 4250, 9000, 18750});
        auto& m = buildMenu(&g);
        engine.runFrame();
        PrefsKeys::Game_Coins.write(prefs(), 50000);
        const std::int64_t before = prefs().commits();
        m.UnlockShopsThings(item);
        EXPECT_LT(coins(), 50000) << "the item was bought";
        EXPECT_EQ(prefs().commits(), before + 1);
    }
    startOver();
    auto& g = buildGarage({0});
    auto& m = buildMenu(&g);
    engine.runFrame();
    PrefsKeys::Game_Coins.write(prefs(), 0);
    PrefsKeys::DailyReward.write(prefs(), "true");
    const std::int64_t before = prefs().commits();
    m.GenericFunctionMainMenu("DailyReward");
    EXPECT_EQ(coins(), 200);
    EXPECT_EQ(PrefsKeys::DailyReward.read(prefs()), "false");
    EXPECT_EQ(prefs().commits(), before + 1);
}

// A Val that names no item buys nothing and shows nothing: the click and the coin texts only.
TEST_F(MainMenuTest, ValuesOutsideTheShopOnlyClickAndRefreshTheCoins) {
    auto& g = buildGarage({0, 1500});
    auto& m = buildMenu(&g);
    engine.runFrame();
    PrefsKeys::Game_Coins.write(prefs(), 99999);
    for (std::int32_t val : {0, 7, -1, kMin, kMax}) {
        SCOPED_TRACE(val);
        m.CoinsText->setText("stale");
        g.TotalCoinsText->setText("stale");
        const auto before = stored();
        engine.journal().clear();
        m.UnlockShopsThings(val);
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(m.CoinsText->text(), "99999") << "re-read from the store";
        EXPECT_EQ(GameManager::Instance(engine).Coins(), 99999);
        EXPECT_FALSE(shown(m.congratsPanel));
        EXPECT_FALSE(shown(m.NotEnoughCoins));
        EXPECT_EQ(clicks(), 1);
    }
}

// UnlockLevels opens the first N buttons of the panel, N the stored count: a count of 0 or less
// opens none, a count beyond the buttons opens them all, and buttons from N on keep their state.
// A count that play never stores (below 0, above the buttons) is logged with its key.
TEST_F(MainMenuTest, UnlockLevelsOpensUpToTheStoredCountWhateverItHolds) {
    struct Case {
        std::int32_t stored;
        std::size_t open;
        const char* logged;  // the end of the log line, or nullptr for none
    };
    const Case cases[] = {
        {kMin, 0, " -2147483648 is below 0; no button of %s opens."},
        {-5, 0, " -5 is below 0; no button of %s opens."},
        {0, 0, nullptr},
        {1, 1, nullptr},
        {3, 3, nullptr},
        {15, 15, nullptr},
        {16, 15, " 16 is more than the 15 buttons of %s; all of them open."},
        {kMax, 15, " 2147483647 is more than the 15 buttons of %s; all of them open."},
    };
    for (std::int32_t act : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((act == 0 ? "summer " : "winter ") + std::to_string(c.stored));
            startOver();
            auto& m = buildMenu();
            engine.runFrame();
            SceneObject& panel = act == 0 ? *m.LS->SummerLevelsPannel.get() : *m.LS->WinterLevelsPannel.get();
            SceneObject& other = act == 0 ? *m.LS->WinterLevelsPannel.get() : *m.LS->SummerLevelsPannel.get();
            panel.child(14)->child(0)->setActive(false);  // opened before, by play
            (act == 0 ? PrefsKeys::UnlockLevelsSummer : PrefsKeys::UnlockLevelsWinter)
                .write(prefs(), c.stored);
            (act == 0 ? PrefsKeys::UnlockLevelsWinter : PrefsKeys::UnlockLevelsSummer).write(prefs(), 15);
            const auto before = stored();
            m.UnlockLevels(act);
            std::string expected = opened(c.open, 15 - c.open);
            expected[14] = 'o';
            EXPECT_EQ(locks(panel), expected);
            EXPECT_EQ(locks(other), opened(0, 15)) << "the other panel is not touched";
            EXPECT_EQ(stored(), before) << "nothing is rewritten";
            const std::string key = act == 0 ? "UnlockLevelsSummer" : "UnlockLevelsWinter";
            const std::vector<std::string> lines = logLines();
            const std::size_t about =
                static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
                    return l.find(key) != std::string::npos;
                }));
            if (c.logged) {
                std::string tail = c.logged;
                tail.replace(tail.find("%s"), 2, act == 0 ? "SummerLevelsPannel" : "WinterLevelsPannel");
                EXPECT_TRUE(logged("MainMenuController on 'Menu': the stored " + key + tail));
                EXPECT_EQ(about, 1u);
            } else {
                EXPECT_EQ(about, 0u);
            }
        }
    }
    auto& m = buildMenu();
    engine.runFrame();
    PrefsKeys::UnlockLevelsSummer.write(prefs(), 15);
    PrefsKeys::UnlockLevelsWinter.write(prefs(), 15);
    for (std::int32_t act : {2, -1, kMin, kMax}) m.UnlockLevels(act);
    EXPECT_EQ(locks(*m.LS->SummerLevelsPannel.get()), opened(0, 15));
    EXPECT_EQ(locks(*m.LS->WinterLevelsPannel.get()), opened(0, 15));
}

// Whichever of the two starts first in a scene load, a new day leaves the reward button on.
TEST_F(MainMenuTest, ANewDayLeavesTheRewardButtonOnWhicheverStartsFirst) {
    for (bool rolloverFirst : {true, false}) {
        SCOPED_TRACE(rolloverFirst ? "rollover first" : "menu first");
        startOver();
        PrefsKeys::DailyReward.write(prefs(), "false");
        PrefsKeys::currentdate.write(prefs(), 1);
        PrefsKeys::RolloverDate.write(prefs(), 19990101);
        if (rolloverFirst) object("DailyRollover").addComponent<NotificationExample>();
        auto& m = buildMenu();
        m.DailyRewardButton->interactable = false;
        m.DailyRewardBg->setEnabled(false);
        if (!rolloverFirst) object("DailyRollover").addComponent<NotificationExample>();
        engine.runFrame();
        EXPECT_EQ(PrefsKeys::DailyReward.read(prefs()), "true");
        EXPECT_TRUE(m.DailyRewardButton->interactable);
        EXPECT_TRUE(m.DailyRewardBg->enabled());
    }
}

}  // namespace
}  // namespace haulroad
