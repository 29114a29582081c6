// An image asset, known by name; headless runs never load its pixels.
#pragma once

#include "platform/engine/Asset.h"

namespace haulroad {

class Texture : public Asset {
  public:
    using Asset::Asset;
};

}  // namespace haulroad
