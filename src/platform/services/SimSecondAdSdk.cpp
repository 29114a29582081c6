// Simulated second ad SDK. Ready interstitials are kept per ad unit id, as the SDK does.
#include "platform/services/SimSecondAdSdk.h"

namespace haulroad {

// The SDK becomes ready only when the queued step runs, so isInitialized() stays false on return.
// The key is read at that point too, so one set after this call still counts.
void SimSecondAdSdk::initialize() {
    note("interstitial", "init");
    queue().after(loadFrames(), [this] {
        initialized_ = true;
        initialized.emit(SdkConfiguration{!key_.empty(), "ZZ"});
    });
}

void SimSecondAdSdk::loadInterstitial(const std::string& unitId) {
    note("interstitial", "load");
    // Every condition is tested when the load falls due, not when it is requested, so a load asked
    // for before initialisation has finished can still succeed. The first test that fails decides
    // the error.
    queue().after(loadFrames(), [this, unitId] {
        ErrorInfo error;
        if (!initialized_) {
            error = {kNotInitialized, "the SDK is not initialised"};
        } else if (key_.empty()) {
            error = {kNotInitialized, "no SDK key was set"};
        } else if (!online()) {
            error = {kNoNetwork, "no network connection"};
        } else if (!fill()) {
            error = {kNoFill, "no fill"};
        } else {
            // The set holds one entry per unit id, so two loads of one unit still allow a single
            // show.
            ready_.insert(unitId);
            note("interstitial", "loaded");
            interstitialLoaded.emit(unitId, AdInfo{"simulated", "interstitial"});
            return;
        }
        note("interstitial", "failed");
        interstitialLoadFailed.emit(unitId, error);
    });
}

void SimSecondAdSdk::showInterstitial(const std::string& unitId) {
    note("interstitial", "show");
    const AdInfo info{"simulated", "interstitial"};
    // Erasing comes first, so a show uses up the ad even when showFails() then makes it fail.
    if (ready_.erase(unitId) == 0 || showFails()) {
        queue().after(1, [this, unitId, info] {
            note("interstitial", "failed");
            interstitialDisplayFailed.emit(unitId, ErrorInfo{kNotReady, "no interstitial is ready"}, info);
        });
        return;
    }
    queue().after(1, [this, unitId, info] {
        interstitialDisplayed.emit(unitId, info);
        if (clickOnShow_) interstitialClicked.emit(unitId, info);
    });
    queue().after(framesOnScreen(), [this, unitId, info] {
        note("interstitial", "closed");
        interstitialHidden.emit(unitId, info);
    });
}

}  // namespace haulroad
