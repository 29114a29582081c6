// The pause and complete panels' ad step; see PauseCompleteDlg.h.
#include "ads/PauseCompleteDlg.h"

#include "ads/AdWiring.h"
#include "ads/LoadPlayAreaADs.h"
#include "core/Wiring.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

void PauseCompleteDlg::describe(TypeBuilder<PauseCompleteDlg>& t) {
    t.field("ads", &PauseCompleteDlg::ads);
    t.field("Loading", &PauseCompleteDlg::Loading);
    t.operation("showinter", &PauseCompleteDlg::showinter);
    t.operation("loadingfalse", &PauseCompleteDlg::loadingfalse);
}

void PauseCompleteDlg::onEnabled() {
    ads = false;
    // Online now and at the scene's entry; each opening is its own ad step.
    if (!adwiring::online(*this, "the panel's ad") || !LoadPlayAreaADs::toogle) return;
    wiring::setActive(*this, Loading, true, "Loading");
    scheduleCall("showinter", kAdDelay);
    scheduleCall("loadingfalse", kOverlaySeconds);
}

void PauseCompleteDlg::showinter() {
    adwiring::showManagerInterstitial(*this, "showinter");
}

void PauseCompleteDlg::loadingfalse() {
    wiring::setActive(*this, Loading, false, "Loading");
}

}  // namespace haulroad
