// Registers the front-end behaviour classes with the reflection registry.
#pragma once

namespace haulroad {

void registerFrontendTypes();

}  // namespace haulroad
