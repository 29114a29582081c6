// Every platform service in one object, so that the engine and the command line own one thing:
// the prefs store, the settings, the three ad SDKs, the Android bridge, notifications and the
// device, all writing to one journal.
#pragma once

#include <filesystem>
#include <string>

#include "platform/services/Device.h"
#include "platform/services/Journal.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/PrefsStore.h"
#include "platform/services/Settings.h"
#include "platform/services/SimAndroidRuntime.h"
#include "platform/services/SimFirstAdSdk.h"
#include "platform/services/SimSecondAdSdk.h"
#include "platform/services/SimThirdAdSdk.h"

namespace haulroad {

struct Services {
    /// `prefsPath` is the store's file (see PrefsStore::defaultPath()); headless runs pass a fresh
    /// temporary file. Store problems are logged to the journal.
    Services(Journal& journal, Settings settings, const std::filesystem::path& prefsPath);

    /// Appends a "log" entry: the game's debug log lines go through here.
    void log(std::string text) { journal.add("log", std::move(text)); }

    /// Delivers the simulated parts' due events and results; the engine's frame loop calls it once
    /// per frame, on the main thread.
    void advanceFrame();

    Journal& journal;
    Settings settings;
    PrefsStore prefs;
    SimFirstAdSdk firstAds;
    SimSecondAdSdk secondAds;
    SimThirdAdSdk thirdAds;
    SimAndroidRuntime android;
    LocalNotifications notifications;
    Device device;
};

}  // namespace haulroad
