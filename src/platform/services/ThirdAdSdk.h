// What the game asks of the third ad SDK: initialise with a game id, and show full-screen ads of
// its default placement when one is ready.
#pragma once

#include <string>

namespace haulroad {

class ThirdAdSdk {
  public:
    virtual ~ThirdAdSdk() = default;

    /// `gameId` is a string of decimal digits. May be called again; the SDK keeps running.
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    /// True when an ad of the default placement can be shown now.
    virtual bool isReady() const = 0;
    /// Shows the default placement; without a ready ad nothing appears.
    virtual void show() = 0;
};

}  // namespace haulroad
