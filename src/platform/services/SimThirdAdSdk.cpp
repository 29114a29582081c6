// Simulated third ad SDK with its one default placement.
#include "platform/services/SimThirdAdSdk.h"

namespace haulroad {

void SimThirdAdSdk::initialize(const std::string& gameId, bool testMode) {
    initCalls_.push_back({gameId, testMode});
    note("placement", "init");
    if (initialized_) {
        if (!ready_) loadPlacement();
        return;
    }
    // A call made while initialisation is pending queues no second completion, though initCalls_
    // has already recorded it.
    if (initializing_) return;
    initializing_ = true;
    queue().after(loadFrames(), [this] {
        initializing_ = false;
        initialized_ = true;
        loadPlacement();
    });
}

void SimThirdAdSdk::loadPlacement() {
    // Keeps one load in flight at a time and never replaces an ad that is ready.
    if (loading_ || ready_) return;
    loading_ = true;
    note("placement", "load");
    queue().after(loadFrames(), [this] {
        loading_ = false;
        ready_ = filled();
        note("placement", ready_ ? "loaded" : "failed");
    });
}

void SimThirdAdSdk::show() {
    note("placement", "show");
    if (!ready_ || showFails()) {
        ready_ = false;
        queue().after(1, [this] {
            note("placement", "failed");
            // A show before initialisation starts no load; completing the initialisation does
            // that.
            if (initialized_) loadPlacement();
        });
        return;
    }
    // Cleared at once, so isReady() is false while the ad is on screen.
    ready_ = false;
    queue().after(framesOnScreen(), [this] {
        note("placement", "closed");
        loadPlacement();
    });
}

}  // namespace haulroad
