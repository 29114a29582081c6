// What the game asks of the second ad SDK: an SDK key, initialisation, and interstitials loaded and
// shown by ad unit id, with their events. Events are delivered on the main thread.
#pragma once

#include <string>

#include "platform/services/AdEvent.h"

namespace haulroad {

class SecondAdSdk {
  public:
    /// Sent with the initialised notification.
    struct SdkConfiguration {
        bool keyAccepted = false;  // false when no SDK key was set before initialising
        std::string countryCode;   // two letters, as the SDK sees the device
    };

    struct AdInfo {
        std::string networkName;
        std::string placement;
    };

    struct ErrorInfo {
        int code = 0;
        std::string message;
    };

    virtual ~SecondAdSdk() = default;

    virtual void setSdkKey(const std::string& key) = 0;
    /// Starts initialisation; `initialized` follows from the frame pump.
    virtual void initialize() = 0;
    virtual bool isInitialized() const = 0;
    virtual void loadInterstitial(const std::string& unitId) = 0;
    virtual bool isInterstitialReady(const std::string& unitId) const = 0;
    virtual void showInterstitial(const std::string& unitId) = 0;

    AdEvent<const SdkConfiguration&> initialized;
    AdEvent<const std::string&, const AdInfo&> interstitialLoaded;
    AdEvent<const std::string&, const ErrorInfo&> interstitialLoadFailed;
    AdEvent<const std::string&, const AdInfo&> interstitialDisplayed;
    AdEvent<const std::string&, const AdInfo&> interstitialClicked;
    AdEvent<const std::string&, const AdInfo&> interstitialHidden;
    AdEvent<const std::string&, const ErrorInfo&, const AdInfo&> interstitialDisplayFailed;
};

}  // namespace haulroad
