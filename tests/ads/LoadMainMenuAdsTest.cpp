// The main menu's ad entry: the third ad SDK initialised once when online, and the online flag.
#include "ads/LoadMainMenuAds.h"

#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "platform/engine/Engine.h"

namespace haulroad {
namespace {

class LoadMainMenuAdsTest : public test::AdsTest {
  protected:
    void enterMenu() {
        engine.createObject("MenuAds").addComponent<LoadMainMenuAds>();
        engine.runFrame();
    }
};

TEST_F(LoadMainMenuAdsTest, FlagFollowsTheNetworkAtEachEntryAndOnlineInitialisesTheThirdSdk) {
    struct Case {
        Reachability network;
        bool online;
    };
    for (const Case& c : std::vector<Case>{{Reachability::LocalAreaNetwork, true},
                                           {Reachability::NotReachable, false},
                                           {Reachability::CarrierData, true}}) {
        SCOPED_TRACE(static_cast<int>(c.network));
        LoadMainMenuAds::tooglemainmenu = !c.online;
        services.device.setReachability(c.network);
        const std::size_t initsBefore = sims.thirdAds.initCalls().size();
        enterMenu();
        EXPECT_EQ(LoadMainMenuAds::tooglemainmenu, c.online);
        const bool firstOnline = c.online && initsBefore == 0;
        EXPECT_EQ(sims.thirdAds.initCalls().size(), initsBefore + (firstOnline ? 1u : 0u));
        engine.runFrames(kLoadFrames + 1);
    }
    // The only initialisation used the menu's own game id, test mode off; once initialised, a later
    // online entry leaves the SDK alone.
    ASSERT_EQ(sims.thirdAds.initCalls().size(), 1u);
    EXPECT_EQ(sims.thirdAds.initCalls()[0].gameId, services.settings.MenuGameId);
    EXPECT_FALSE(sims.thirdAds.initCalls()[0].testMode);
}

}  // namespace
}  // namespace haulroad
