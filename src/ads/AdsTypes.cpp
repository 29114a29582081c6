// Registers the advertising and link behaviour classes with the reflection registry.
#include "ads/AdsTypes.h"

#include "ads/AdManager1.h"
#include "ads/LoadMainMenuAds.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

void registerAdsTypes() {
    auto& registry = TypeRegistry::global();
    registry.add<AdManager1>();
    registry.add<LoadMainMenuAds>();
}

}  // namespace haulroad
