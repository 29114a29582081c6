// Registers the advertising and link behaviour classes with the reflection registry.
#include "ads/AdsTypes.h"

#include "platform/engine/TypeInfo.h"

namespace haulroad {

void registerAdsTypes() {
    [[maybe_unused]] auto& registry = TypeRegistry::global();
}

}  // namespace haulroad
