// The garage: browsing with wrap-around, buying at, below and above the price, prices kept per
// truck on disk, the price count-up, the routines nothing starts, and wiring that does not fit.
#include "frontend/VehicleSelectionController.h"

#include <gtest/gtest.h>

#include <limits>

#include "MenuWorld.h"
#include "core/GameManager.h"
#include "core/PrefsKeys.h"
#include "platform/engine/AudioSource.h"

namespace haulroad {
namespace {

class GarageTest : public test::MenuWorld {};

TEST_F(GarageTest, BrowsingWrapsBothWaysAndPaintsTheTruckOnShow) {
    auto& g = buildGarage({0, 1000, 1000});
    engine.runFrame();
    struct Case {
        std::int32_t from;
        bool next;
        std::int32_t to;
    };
    const Case cases[] = {{0, true, 1}, {2, true, 0}, {0, false, 2}, {2, false, 1}, {1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.next ? " next" : " previous"));
        g.type().setField(g, "VehicleID", Value(c.from));
        const int before = clicks();
        c.next ? g.Next() : g.Previous();
        EXPECT_EQ(fieldInt(g, "VehicleID"), c.to);
        EXPECT_EQ(paint(g), "paint" + std::to_string(c.to));
        EXPECT_EQ(clicks(), before + 1);
        EXPECT_EQ(g.PlayButton->activeSelf(), c.to == 0) << "only truck 0 is owned";
        EXPECT_EQ(g.BuyButton->activeSelf(), c.to != 0);
    }
}

// The garage mirrors every truck's price under "Vehicle" + index; the whole list is one commit, so
// a kill never leaves it half old, half new.
TEST_F(GarageTest, TheMirrorOfEveryTruckIsOneCommit) {
    auto& g = buildGarage({0, 1000, 1500, 2000});
    engine.runFrame();
    prefs().deleteAll();
    const std::int64_t before = prefs().commits();
    g.CheckUnlocked();
    EXPECT_EQ(prefs().commits(), before + 1);
    const std::int32_t prices[] = {0, 1000, 1500, 2000};
    for (std::int32_t k = 0; k < 4; ++k) EXPECT_EQ(prefs().getInt(PrefsKeys::Vehicle(k), -1), prices[k]) << k;
}

// The garage decides on the manager's balance; equal to the price is enough. A truck already owned
// (a price of 0 or less) is never bought again: nothing is journalled or written but the mirrors,
// whatever the balance.
TEST_F(GarageTest, BuysWhenTheBalanceCoversThePrice) {
    enum class Outcome { Bought, Refused, AlreadyOwned };
    struct Case {
        std::int32_t coins, price;
        Outcome outcome;
        std::int32_t left;
    };
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const Case cases[] = {
        {1500, 1500, Outcome::Bought, 0},     {1501, 1500, Outcome::Bought, 1},
        {1499, 1500, Outcome::Refused, 1499}, {-5, 1500, Outcome::Refused, -5},
        {kMax, 1, Outcome::Bought, kMax - 1}, {0, 0, Outcome::AlreadyOwned, 0},
        {700, 0, Outcome::AlreadyOwned, 700}, {-5, 0, Outcome::AlreadyOwned, -5},
        {0, -1000, Outcome::AlreadyOwned, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins for " + std::to_string(c.price));
        prefs().deleteAll();
        engine.loadScene("none");
        auto& g = buildGarage({0, c.price});
        GameManager::Instance(engine).setCoins(c.coins);
        engine.runFrame();
        g.Next();
        g.OnBuy();
        ASSERT_TRUE(g.BuyDlg->activeSelf());
        engine.journal().clear();
        g.OnBuyYes();
        const bool bought = c.outcome == Outcome::Bought;
        const bool ownedAfter = c.outcome != Outcome::Refused;
        EXPECT_EQ(GameManager::Instance(engine).Coins(), c.left);
        EXPECT_EQ(PrefsKeys::Game_Coins.read(prefs()), c.left);
        EXPECT_EQ(prefs().getInt(PrefsKeys::VehicleType(11), -1), bought ? 0 : -1);
        EXPECT_EQ(countOf("game", "truck bought"), bought ? 1 : 0);
        EXPECT_EQ(countOf("game", "coins spent"), bought ? 1 : 0);
        EXPECT_EQ(g.NotEnough->activeSelf(), c.outcome == Outcome::Refused);
        EXPECT_FALSE(g.BuyDlg->activeSelf());
        EXPECT_EQ(g.PlayButton->activeSelf(), ownedAfter);
        EXPECT_EQ(prefs().getInt(PrefsKeys::Vehicle(1), -1), bought ? 0 : c.price) << "the mirror follows";
    }
}

// A bought truck is on disk at once, in one commit with its coins: a store opened afresh on the
// same file still has both.
TEST_F(GarageTest, APurchaseIsKeptInTheStoreFile) {
    auto& g = buildGarage({0, 1500});
    GameManager::Instance(engine).setCoins(2000);
    engine.runFrame();
    g.Next();
    const std::int64_t before = prefs().commits();
    g.OnBuyYes();
    EXPECT_EQ(prefs().commits(), before + 1) << "the coins and the truck are one commit";
    PrefsStore reopened(prefs().path());
    EXPECT_EQ(reopened.getInt(PrefsKeys::VehicleType(11), -1), 0);
    EXPECT_EQ(reopened.getInt(PrefsKeys::Game_Coins, -1), 500);
}

TEST_F(GarageTest, PriceCountsUpByHundredsToTheNextMultipleAndRestsAtZero) {
    auto& g = buildGarage({0, 1050, 300});
    engine.runFrame();
    g.Next();
    std::vector<std::string> shown;
    for (int i = 0; i < 12; ++i) {
        engine.runFrame();
        shown.push_back(g.VehiclePriceText->text());
    }
    EXPECT_EQ(shown.front(), "100");
    EXPECT_EQ(shown[10], "1100") << "ends on the first multiple of 100 not below 1050";
    EXPECT_EQ(shown[11], "1100");
    EXPECT_EQ(fieldInt(g, "TempPrice"), 0);

    // Browsing on while a count-up runs: the new truck's count starts over and ends on its price.
    g.Previous();
    g.Next();
    engine.runFrames(2);
    g.Next();
    engine.runFrames(20);
    EXPECT_EQ(g.VehiclePriceText->text(), "300");
}

TEST_F(GarageTest, StartUpMirrorsEveryPriceAndPlayAndBackSwitchPanels) {
    prefs().setInt(PrefsKeys::VehicleType(12), 0);
    auto& g = buildGarage({0, 1000, 7000, 2500});
    engine.setTimeScale(0);
    engine.runFrame();
    EXPECT_EQ(engine.timeScale(), 1);
    EXPECT_EQ(VehicleSelectionController::PrefLastIndex, 4);
    EXPECT_EQ(fieldInt(g, "VehicleCount"), 3);
    const std::int32_t mirrored[] = {0, 1000, 0, 2500};
    for (std::int32_t k = 0; k < 4; ++k) EXPECT_EQ(prefs().getInt(PrefsKeys::Vehicle(k), -1), mirrored[k]);
    EXPECT_FALSE(prefs().hasKey(PrefsKeys::Vehicle(4)));

    g.Next();
    g.Next();
    g.OnPlay();
    EXPECT_EQ(PrefsKeys::VehicleNumber.read(prefs()), 2);
    EXPECT_FALSE(g.VehicleSelectionPannel->activeSelf());
    EXPECT_FALSE(g.MainMenuPannel->activeSelf());
    EXPECT_TRUE(g.LevelSelectionPannel->activeSelf());
    g.OnBack();
    EXPECT_TRUE(g.MainMenuPannel->activeSelf());
    EXPECT_FALSE(g.VehicleSelectionPannel->activeSelf());
}

// The start-up draws the screen, and again 2 s later: a price saved meanwhile (by the coin shop, or
// a restore of the store) shows then, not before.
TEST_F(GarageTest, RedrawsTwoSecondsAfterItsStart) {
    auto& g = buildGarage({0, 1500});
    engine.runFrame();
    ASSERT_TRUE(g.PlayButton->activeSelf());
    prefs().setInt(PrefsKeys::VehicleType(10), 700);  // truck 0, on show
    engine.runFrames(114);                            // 1.9 s
    EXPECT_TRUE(g.PlayButton->activeSelf()) << "not redrawn yet";
    engine.runFrames(9);  // 2.05 s
    EXPECT_FALSE(g.PlayButton->activeSelf());
    EXPECT_TRUE(g.BuyButton->activeSelf()) << "the delayed redraw shows the new price";
}

TEST_F(GarageTest, RoutinesNothingStartsDoWhatTheySay) {
    engine.registerScene("GamePlay", [](Engine& e) { e.createObject("GamePlayRoot"); });
    auto& g = buildGarage({0});
    auto* source = g.object().addComponent<AudioSource>();
    g.type().setField(g, "_SoundSourceGP", Value(RefValue{&g.object(), source}));
    g.type().setField(g, "_ClickSource", Value(RefValue{&g.object(), source}));
    g.ButtonSoundMusic = std::make_shared<AudioClip>("garage-click", 0.1f);
    PrefsKeys::SoundVolume.write(prefs(), 0.4f);
    engine.runFrame();

    EXPECT_EQ(g.type().invoke(g, "LoadSound"), "");
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    EXPECT_EQ(g.type().invoke(g, "ButtonSound"), "");
    EXPECT_EQ(countOf("sound", "oneshot garage-click"), 1);
    EXPECT_EQ(g.type().invoke(g, "Loadingfill"), "");
    runSeconds(2.4);
    EXPECT_EQ(countOf("scene", "load GamePlay"), 0);
    runSeconds(0.2);
    EXPECT_EQ(countOf("scene", "load GamePlay"), 1) << "after 2.5 s, at once rather than in the background";
    EXPECT_EQ(countOf("scene", "background"), 0);
}

// Lists shorter than LastIndex, an empty list, texture numbers that name nothing: a log line and
// nothing read out of range.
TEST_F(GarageTest, WiringThatDoesNotFitIsLoggedAndSkipped) {
    auto& g = buildGarage({0, 1000});
    g.LastIndex = 4;
    engine.runFrame();
    EXPECT_TRUE(logged(
        "VehicleSelectionController on 'VehicleSelection': LastIndex 4 does not fit its 2 trucks and 2 "
        "textures; trucks beyond them are skipped."));
    EXPECT_FALSE(prefs().hasKey(PrefsKeys::Vehicle(2)));
    g.Next();
    g.Next();
    EXPECT_EQ(fieldInt(g, "VehicleID"), 2);
    EXPECT_EQ(paint(g), "paint1") << "no texture 2: the paint stays";
    g.OnBuyYes();
    EXPECT_EQ(PrefsKeys::VehicleNumber.read(prefs()), 0);

    const std::string before = paint(g);
    for (std::int32_t val : {-1, 2, std::numeric_limits<std::int32_t>::max()}) g.ChangeTruckTexture(val);
    EXPECT_EQ(paint(g), before);
    g.ChangeTruckTexture(0);
    EXPECT_EQ(paint(g), "paint0");

    g.Vehicles_List.clear();
    g.trucktextures.clear();
    g.type().setField(g, "VehicleID", Value(std::numeric_limits<std::int32_t>::min()));
    g.Previous();
    g.Next();
    g.UpdateUI();
    g.CheckUnlocked();
    EXPECT_TRUE(g.PlayButton->activeSelf());
}

}  // namespace
}  // namespace haulroad
