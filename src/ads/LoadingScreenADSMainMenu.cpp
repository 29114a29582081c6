// The main menu's loading overlay ad; see LoadingScreenADSMainMenu.h.
#include "ads/LoadingScreenADSMainMenu.h"

#include "ads/AdWiring.h"
#include "ads/LoadMainMenuAds.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

// Each time the overlay opens, two network tests decide whether showinter is scheduled, by the
// name registered here.
void LoadingScreenADSMainMenu::describe(TypeBuilder<LoadingScreenADSMainMenu>& t) {
    t.field("ads", &LoadingScreenADSMainMenu::ads);
    t.operation("showinter", &LoadingScreenADSMainMenu::showinter);
}

void LoadingScreenADSMainMenu::onEnabled() {
    ads = false;
    // The flag holds the result from menu entry, so a connection gained since then does not bring
    // the ad.
    if (adwiring::online(*this, "the loading overlay's ad") && LoadMainMenuAds::tooglemainmenu)
        scheduleCall("showinter", kAdDelay);
}

void LoadingScreenADSMainMenu::showinter() {
    adwiring::showManagerInterstitial(*this, "showinter");
}

}  // namespace haulroad
