// Gameplay ad entry; see LoadPlayAreaADs.h.
#include "ads/LoadPlayAreaADs.h"

#include "ads/AdWiring.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

void LoadPlayAreaADs::describe(TypeBuilder<LoadPlayAreaADs>& t) {
    t.staticField("toogle", &LoadPlayAreaADs::toogle, false);
}

void LoadPlayAreaADs::onCreated() {
    if (!adwiring::online(*this, "the gameplay scene's ad start")) {
        toogle = false;  // offline: nothing is requested for this visit
        return;
    }
    adwiring::showManagerInterstitial(*this, "the gameplay scene's interstitial");
    toogle = true;
}

}  // namespace haulroad
