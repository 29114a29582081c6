// Registers the advertising and link behaviour classes with the reflection registry.
#pragma once

namespace haulroad {

void registerAdsTypes();

}  // namespace haulroad
