// The failed panel's ad step; see FailedDlg.h.
#include "ads/FailedDlg.h"

#include "ads/AdWiring.h"
#include "ads/LoadPlayAreaADs.h"
#include "core/Wiring.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/ThirdAdSdk.h"

namespace haulroad {

void FailedDlg::describe(TypeBuilder<FailedDlg>& t) {
    t.field("ads", &FailedDlg::ads);
    t.field("Loading", &FailedDlg::Loading);
    t.operation("showinter", &FailedDlg::showinter);
    t.operation("loadingfalse", &FailedDlg::loadingfalse);
}

void FailedDlg::onEnabled() {
    ads = false;
    if (!adwiring::online(*this, "the failed panel's ad") || !LoadPlayAreaADs::toogle) return;
    wiring::setActive(*this, Loading, true, "Loading");
    scheduleCall("showinter", kAdDelay);
    scheduleCall("loadingfalse", kOverlaySeconds);
}

void FailedDlg::showinter() {
    // The third SDK's own ad, not the ad manager's; one that is not ready is skipped quietly.
    ThirdAdSdk* sdk = adwiring::thirdSdk(*this, "showinter");
    if (!sdk || ads || !sdk->isReady()) return;
    ads = true;
    sdk->show();
}

void FailedDlg::loadingfalse() {
    wiring::setActive(*this, Loading, false, "Loading");
    engine().setTimeScale(0);
}

}  // namespace haulroad
