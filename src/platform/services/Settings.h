// Deployment settings: ad unit ids, SDK key, game ids, store links and the app's display name,
// read from config/settings.toml. Values are never logged; errors name keys only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/services/SettingsError.h"

namespace haulroad {

struct Settings {
    // [app]
    std::string displayName;  // DisplayName: also the title of reminder notifications

    // [first_ad_sdk]: unit ids are "<prefix>-<16 digits>/<10 digits>"
    std::string bannerUnitId;         // BannerUnitId
    std::string interstitialUnitId;   // InterstitialUnitId
    std::string rewardedVideoUnitId;  // RewardedVideoUnitId
    std::string AdsGameID;            // 5 decimal digits
    // What a watched rewarded video pays, as the ad network is set up to report it.
    std::string RewardType;    // 1 to 32 letters, digits or underscores
    std::string RewardAmount;  // a decimal number above 0: up to 9 digits, then up to 6 after a point

    // [second_ad_sdk]
    std::string SecondSdkKey;              // 86 letters, digits or underscores
    std::string secondInterstitialUnitId;  // InterstitialUnitId: 16 lowercase hex digits

    // [third_ad_sdk]: 7 decimal digits each, all three different
    std::string InitGameId;
    std::string ScriptGameId;
    std::string MenuGameId;

    // [links]: absolute http(s) links
    std::string GameplayRateLink;
    std::string MainMenuRateLink;
    std::string MoreGamesLink;

    /// Reads and checks every value. Throws SettingsError (and nothing else) when the file is
    /// missing or malformed, or a key is missing, unknown, of the wrong type or of the wrong form;
    /// the command line prints what() and exits 2.
    /// Only a regular file of at most kMaxFileBytes is read.
    static Settings load(const std::filesystem::path& file);
    /// The same checks on the text of a settings file; `name` stands for the file in messages.
    static Settings parse(const std::string& text, const std::string& name);
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

    /// The placeholder values shipped in config/settings.toml, for tests and headless runs.
    static Settings defaults();

    /// RewardAmount as a number (it has been checked for its form).
    double rewardAmount() const;
};

}  // namespace haulroad
