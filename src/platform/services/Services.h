// Every platform service in one object, so that the engine and the command line own one thing:
// the prefs store, the settings, the three ad SDKs, the Android bridge, notifications and the
// device, all writing to one journal. The logic sees the ad SDKs and the Android bridge only
// through their interfaces; what stands behind them (the simulated ones of SimulatedSdks.h for
// headless runs and tests, real ones where a platform has them) is chosen by whoever builds this.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/services/AndroidBridge.h"
#include "platform/services/Device.h"
#include "platform/services/FirstAdSdk.h"
#include "platform/services/Journal.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/PrefsStore.h"
#include "platform/services/SecondAdSdk.h"
#include "platform/services/Settings.h"
#include "platform/services/ThirdAdSdk.h"

namespace haulroad {

/// The implementations behind the SDK interfaces, owned by the caller and outliving the Services.
struct ServiceBackends {
    FirstAdSdk& firstAds;
    SecondAdSdk& secondAds;
    ThirdAdSdk& thirdAds;
    AndroidBridge& android;
    /// Delivers their due events and results; run once per frame on the main thread. May be empty.
    std::function<void()> advanceFrame;
};

struct Services {
    /// `prefsPath` is the store's file (see PrefsStore::defaultPath()), opened with `prefsAccess`
    /// (a scenario run given no store has a scratch one). Store problems are logged to the journal.
    Services(Journal& journal, Settings settings, const std::filesystem::path& prefsPath,
             ServiceBackends backends, PrefsStore::Access prefsAccess = PrefsStore::Access::ReadWrite);

    /// Appends a "log" entry: the game's debug log lines go through here.
    void log(std::string text) { journal.add("log", std::move(text)); }

    /// Delivers the SDKs' and the device's due events and results; the engine's frame loop calls it
    /// once per frame, on the main thread.
    void advanceFrame();

    /// A new scene has become the current one: a prefs store kept in memory for lack of room on the
    /// disk tries its file again (PrefsStore::reopen).
    void sceneLoaded() { prefs.reopen(); }

    Journal& journal;
    Settings settings;
    PrefsStore prefs;
    FirstAdSdk& firstAds;
    SecondAdSdk& secondAds;
    ThirdAdSdk& thirdAds;
    AndroidBridge& android;
    LocalNotifications notifications;
    Device device;

  private:
    std::function<void()> advanceBackends_;
};

}  // namespace haulroad
