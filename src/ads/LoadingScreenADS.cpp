// The gameplay loading overlay ad; see LoadingScreenADS.h.
#include "ads/LoadingScreenADS.h"

#include "ads/AdWiring.h"
#include "ads/LoadPlayAreaADs.h"
#include "core/Wiring.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/PrefsStore.h"

namespace haulroad {

void LoadingScreenADS::describe(TypeBuilder<LoadingScreenADS>& t) {
    t.field("ads", &LoadingScreenADS::ads);
    t.operation("showinter", &LoadingScreenADS::showinter);
}

void LoadingScreenADS::onEnabled() {
    ads = false;
    PrefsStore* prefs = wiring::prefs(*this, "the loading overlay's ad");
    // The three tests in this order: the stored count, the network now, the network at entry.
    if (!prefs || prefs->getInt("Mission") <= kMissionsBeforeAds) return;
    if (!adwiring::online(*this, "the loading overlay's ad")) return;
    if (!LoadPlayAreaADs::toogle) return;
    scheduleCall("showinter", kAdDelay);
}

void LoadingScreenADS::showinter() {
    adwiring::showManagerInterstitial(*this, "showinter");
}

}  // namespace haulroad
