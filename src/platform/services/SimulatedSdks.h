// The simulated ad SDKs and Android runtime of headless runs and tests, with their simulation
// knobs (fill, delays, recorded calls). Only the program's runner and the tests reach these; the
// logic talks to them through the interfaces that Services holds.
#pragma once

#include "platform/services/Journal.h"
#include "platform/services/Services.h"
#include "platform/services/SimAndroidRuntime.h"
#include "platform/services/SimFirstAdSdk.h"
#include "platform/services/SimSecondAdSdk.h"
#include "platform/services/SimThirdAdSdk.h"

namespace haulroad {

struct SimulatedSdks {
    explicit SimulatedSdks(Journal& journal)
        : firstAds(journal), secondAds(journal), thirdAds(journal), android(journal) {}
    SimulatedSdks(const SimulatedSdks&) = delete;
    SimulatedSdks& operator=(const SimulatedSdks&) = delete;

    /// Delivers the due events of the three SDKs.
    void advanceFrame() {
        firstAds.advanceFrame();
        secondAds.advanceFrame();
        thirdAds.advanceFrame();
    }
    /// Makes every load fail while `online` says the device has no network, as a real SDK's does.
    void setNetwork(const std::function<bool()>& online) {
        firstAds.setNetwork(online);
        secondAds.setNetwork(online);
        thirdAds.setNetwork(online);
    }
    /// These, as the backends of a Services; this object must outlive it.
    ServiceBackends backends() {
        return {firstAds, secondAds, thirdAds, android, [this] { advanceFrame(); }};
    }

    SimFirstAdSdk firstAds;
    SimSecondAdSdk secondAds;
    SimThirdAdSdk thirdAds;
    SimAndroidRuntime android;
};

}  // namespace haulroad
