// Registers the advertising and link behaviour classes with the reflection registry.
#include "ads/AdsTypes.h"

#include "ads/AdInitialization.h"
#include "ads/AdManager1.h"
#include "ads/AdsScript.h"
#include "ads/FailedDlg.h"
#include "ads/Interstitial.h"
#include "ads/LoadMainMenuAds.h"
#include "ads/LoadPlayAreaADs.h"
#include "ads/LoadingScreenADS.h"
#include "ads/LoadingScreenADSMainMenu.h"
#include "ads/PauseCompleteDlg.h"
#include "ads/SocialMedia_Sharing.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

// Adds each behaviour class to the one global registry. The calls pass no arguments, so a class is
// known here by its type alone. Nothing is discovered automatically: a new behaviour needs its own
// include above and its own add line here.
void registerAdsTypes() {
    auto& registry = TypeRegistry::global();
    registry.add<AdManager1>();
    registry.add<LoadMainMenuAds>();
    registry.add<LoadingScreenADSMainMenu>();
    registry.add<LoadPlayAreaADs>();
    registry.add<LoadingScreenADS>();
    registry.add<PauseCompleteDlg>();
    registry.add<FailedDlg>();
    registry.add<Interstitial>();
    registry.add<AdInitialization>();
    registry.add<AdsScript>();
    registry.add<SocialMedia_Sharing>();
}

}  // namespace haulroad
