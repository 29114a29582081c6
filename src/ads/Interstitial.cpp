// The second ad SDK's interstitial loader; see Interstitial.h.
#include "ads/Interstitial.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ads/AdWiring.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/Settings.h"

namespace haulroad {

void Interstitial::describe(TypeBuilder<Interstitial>& t) {
    t.field("adUnitId", &Interstitial::adUnitId);
    t.field("retryAttempt", &Interstitial::retryAttempt);
    t.operation("LoadInterstitial", &Interstitial::LoadInterstitial);
    t.operation("InitializeInterstitialAds", &Interstitial::InitializeInterstitialAds);
}

float Interstitial::retryDelay(std::int32_t failures) {
    const int exponent = std::clamp(failures, 0, 6);
    return static_cast<float>(std::pow(2.0, exponent));
}

SecondAdSdk* Interstitial::sdk(const char* step) {
    return adwiring::secondSdk(*this, step);
}

void Interstitial::onCreated() {
    // The unit id is a deployment setting; a scene may name its own.
    if (!adUnitId.empty()) return;
    if (const Settings* s = adwiring::settings(*this, "taking the interstitial unit id from the settings"))
        adUnitId = s->secondInterstitialUnitId;
}

void Interstitial::onStarted() {
    SecondAdSdk* ads = sdk("initialising the second ad SDK");
    const Settings* settings = adwiring::settings(*this, "initialising the second ad SDK");
    if (!ads || !settings) return;
    Ref<Interstitial> self(this);
    initialized_ = ads->initialized.subscribe([self](const SecondAdSdk::SdkConfiguration&) {
        if (Interstitial* me = self.get()) me->InitializeInterstitialAds();
    });
    ads->setSdkKey(settings->SecondSdkKey);
    ads->initialize();
}

void Interstitial::onDestroyed() {
    for (AdSubscription* s :
         {&initialized_, &loaded_, &loadFailed_, &displayed_, &clicked_, &hidden_, &displayFailed_})
        s->reset();
}

void Interstitial::InitializeInterstitialAds() {
    SecondAdSdk* ads = sdk("InitializeInterstitialAds");
    if (!ads) return;
    // Handlers hold the behaviour through a handle, so an event after its scene is gone does nothing.
    Ref<Interstitial> self(this);
    auto with = [self](auto act) {
        return [self, act](const auto&... args) {
            if (Interstitial* me = self.get()) act(*me, args...);
        };
    };
    loaded_ = ads->interstitialLoaded.subscribe(
        with([](Interstitial& me, const std::string& id, const SecondAdSdk::AdInfo& info) {
            me.OnInterstitialLoadedEvent(id, info);
        }));
    loadFailed_ = ads->interstitialLoadFailed.subscribe(
        with([](Interstitial& me, const std::string& id, const SecondAdSdk::ErrorInfo& error) {
            me.OnInterstitialLoadFailedEvent(id, error);
        }));
    displayed_ = ads->interstitialDisplayed.subscribe(
        with([](Interstitial& me, const std::string& id, const SecondAdSdk::AdInfo& info) {
            me.OnInterstitialDisplayedEvent(id, info);
        }));
    clicked_ = ads->interstitialClicked.subscribe(
        with([](Interstitial& me, const std::string& id, const SecondAdSdk::AdInfo& info) {
            me.OnInterstitialClickedEvent(id, info);
        }));
    hidden_ = ads->interstitialHidden.subscribe(
        with([](Interstitial& me, const std::string& id, const SecondAdSdk::AdInfo& info) {
            me.OnInterstitialHiddenEvent(id, info);
        }));
    displayFailed_ = ads->interstitialDisplayFailed.subscribe(with(
        [](Interstitial& me, const std::string& id, const SecondAdSdk::ErrorInfo& error,
           const SecondAdSdk::AdInfo& info) { me.OnInterstitialAdFailedToDisplayEvent(id, error, info); }));
}

void Interstitial::LoadInterstitial() {
    if (SecondAdSdk* ads = sdk("LoadInterstitial")) ads->loadInterstitial(adUnitId);
}

void Interstitial::OnInterstitialLoadedEvent(std::string unitId, SecondAdSdk::AdInfo) {
    // Shown wherever the player is: this loader tests neither the network nor any preference.
    if (SecondAdSdk* ads = sdk("showing the loaded interstitial")) ads->showInterstitial(unitId);
    retryAttempt = 0;
}

void Interstitial::OnInterstitialLoadFailedEvent(std::string, SecondAdSdk::ErrorInfo) {
    // The count has no cap of its own, only the exponent has; it stops short of overflowing.
    if (retryAttempt < std::numeric_limits<std::int32_t>::max()) ++retryAttempt;
    scheduleCall("LoadInterstitial", retryDelay(retryAttempt));
}

void Interstitial::OnInterstitialDisplayedEvent(std::string, SecondAdSdk::AdInfo) {}

void Interstitial::OnInterstitialAdFailedToDisplayEvent(std::string, SecondAdSdk::ErrorInfo,
                                                        SecondAdSdk::AdInfo) {
    // Straight back to a load; the failed-load count stands where it was.
    LoadInterstitial();
}

void Interstitial::OnInterstitialClickedEvent(std::string, SecondAdSdk::AdInfo) {}

void Interstitial::OnInterstitialHiddenEvent(std::string, SecondAdSdk::AdInfo) {
    // A closed interstitial ends the cycle until something calls LoadInterstitial again.
}

}  // namespace haulroad
