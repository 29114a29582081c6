// Main-menu ad entry; see LoadMainMenuAds.h.
#include "ads/LoadMainMenuAds.h"

#include "ads/AdWiring.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/Settings.h"
#include "platform/services/ThirdAdSdk.h"

namespace haulroad {

// Starts the third ad SDK on an online menu start, unless it is already initialised, and leaves
// the network result in a static flag that LoadingScreenADSMainMenu reads.
void LoadMainMenuAds::describe(TypeBuilder<LoadMainMenuAds>& t) {
    t.staticField("tooglemainmenu", &LoadMainMenuAds::tooglemainmenu, false);
}

void LoadMainMenuAds::onStarted() {
    bool online = adwiring::online(*this, "the main menu's ad start");
    if (online) {
        ThirdAdSdk* sdk = adwiring::thirdSdk(*this, "initialising the third ad SDK");
        const Settings* settings = adwiring::settings(*this, "initialising the third ad SDK");
        if (sdk && settings && !sdk->isInitialized()) sdk->initialize(settings->MenuGameId, false);
    }
    // Written even when the SDK or settings are missing, so an offline start clears an earlier
    // true.
    tooglemainmenu = online;
}

}  // namespace haulroad
