// The second ad SDK's interstitial loader: it initialises the SDK with its key and, once the SDK
// reports it initialised, listens to its interstitial events. Every interstitial that loads is
// shown at once; a failed load is tried again after 2, 4, 8, 16, 32 and then 64 seconds.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/services/AdSubscription.h"
#include "platform/services/SecondAdSdk.h"

namespace haulroad {

template <class T>
class TypeBuilder;

class Interstitial : public Behaviour {
  public:
    static constexpr const char* kTypeName = "Interstitial";
    static void describe(TypeBuilder<Interstitial>& t);

    /// The only operation that starts a load; the back-off, the display failure and a button call it.
    void LoadInterstitial();
    /// Subscribes the six interstitial handlers. A second call replaces the first subscriptions,
    /// so that no event is ever handled twice.
    void InitializeInterstitialAds();

    void OnInterstitialLoadedEvent(std::string unitId, SecondAdSdk::AdInfo adInfo);
    void OnInterstitialLoadFailedEvent(std::string unitId, SecondAdSdk::ErrorInfo errorInfo);
    void OnInterstitialDisplayedEvent(std::string unitId, SecondAdSdk::AdInfo adInfo);
    void OnInterstitialAdFailedToDisplayEvent(std::string unitId, SecondAdSdk::ErrorInfo errorInfo,
                                              SecondAdSdk::AdInfo adInfo);
    void OnInterstitialClickedEvent(std::string unitId, SecondAdSdk::AdInfo adInfo);
    void OnInterstitialHiddenEvent(std::string unitId, SecondAdSdk::AdInfo adInfo);

    /// The delay before the next load after `failures` failed loads in a row: 2^min(6, failures) s.
    static float retryDelay(std::int32_t failures);

    std::int32_t failedLoadsInARow() const { return retryAttempt; }

    void onCreated() override;
    void onStarted() override;
    void onDestroyed() override;

  private:
    SecondAdSdk* sdk(const char* step);

    /// The interstitial ad unit id of every load, from the settings.
    std::string adUnitId;
    /// Failed loads since the last successful one; sets the back-off.
    std::int32_t retryAttempt = 0;

    AdSubscription initialized_;
    AdSubscription loaded_, loadFailed_, displayed_, clicked_, hidden_, displayFailed_;
};

}  // namespace haulroad
