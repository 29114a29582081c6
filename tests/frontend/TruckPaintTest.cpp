// The paint of the truck the player drives: the stored pick when it is owned (by its authored price
// or by a price saved in an earlier run), else truck 0's; and the garage's back button puts that
// paint back after browsing.
#include "frontend/TruckPaint.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "MenuWorld.h"
#include "core/PrefsKeys.h"

namespace haulroad {
namespace {

class TruckPaintTest : public test::MenuWorld {
  protected:
    /// The gameplay side: a TruckPaint over its own records of trucks priced `prices` (IDs 10, 11,
    /// ...), painting `material`.
    TruckPaint& buildPaint(const std::vector<std::int32_t>& prices, std::shared_ptr<Material> material) {
        auto& p = *object("TruckPaint").addComponent<TruckPaint>();
        p.truckmaterial = std::move(material);
        for (std::size_t k = 0; k < prices.size(); ++k) {
            auto* v = object("Truck" + std::to_string(k)).addComponent<Vehicle>();
            v->ID = static_cast<std::int32_t>(10 + k);
            v->_VehiclePrice = prices[k];
            p.Vehicles_List.emplace_back(v);
            p.trucktextures.push_back(std::make_shared<Texture>("paint" + std::to_string(k)));
        }
        return p;
    }
};

TEST_F(TruckPaintTest, TheGameplayTruckWearsThePaintOfTheStoredPickWhenItIsOwned) {
    struct Case {
        const char* what;
        std::optional<std::int32_t> picked;
        std::optional<std::int32_t> savedPriceOfTruck2;
        std::string paint;
        bool logged;
    };
    const Case cases[] = {
        {"nothing picked yet", {}, {}, "paint0", false},
        {"an owned truck picked", 1, {}, "paint1", false},
        {"a truck bought in an earlier run", 2, 0, "paint2", false},
        {"a locked truck picked", 2, {}, "paint0", false},
        {"a truck priced below 0 counts as owned", 2, -5, "paint2", false},
        {"a pick beyond the list", 9, {}, "paint0", true},
        {"a pick below 0", -1, {}, "paint0", true},
        {"the lowest pick there is", std::numeric_limits<std::int32_t>::min(), {}, "paint0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        if (c.picked) PrefsKeys::VehicleNumber.write(prefs(), *c.picked);
        if (c.savedPriceOfTruck2) prefs().setInt(PrefsKeys::VehicleType(12), *c.savedPriceOfTruck2);
        auto material = std::make_shared<Material>("truck");
        material->setMainTexture(std::make_shared<Texture>("authored"));
        buildPaint({0, 0, 4250, 9000}, material);
        engine.runFrame();
        ASSERT_TRUE(material->mainTexture());
        EXPECT_EQ(material->mainTexture()->name(), c.paint);
        EXPECT_EQ(countOf("log", "names no truck"), c.logged ? 1 : 0);
    }
}

// Browsing paints the shared material with every truck looked at; Back puts the stored pick's paint
// back (truck 0's when the pick is not owned), so the level truck is not left in a locked one's.
TEST_F(TruckPaintTest, LeavingTheGarageByBackPutsBackThePaintOfTheStoredPick) {
    struct Case {
        std::optional<std::int32_t> picked;
        std::string paint;
    };
    for (const Case& c : {Case{{}, "paint0"}, Case{1, "paint1"}, Case{3, "paint0"}}) {
        SCOPED_TRACE(c.picked ? std::to_string(*c.picked) : "nothing picked");
        startOver();
        if (c.picked) PrefsKeys::VehicleNumber.write(prefs(), *c.picked);
        auto& g = buildGarage({0, 0, 4250, 9000});
        engine.runFrame();
        g.Next();
        g.Next();
        g.Next();
        ASSERT_EQ(paint(g), "paint3") << "browsing shows the truck on show";
        g.OnBack();
        EXPECT_EQ(paint(g), c.paint);
        EXPECT_TRUE(g.MainMenuPannel->activeSelf());
    }
}

}  // namespace
}  // namespace haulroad
