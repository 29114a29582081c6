// What the ad and link behaviours reach through the engine's services: the three ad SDKs, the
// Android bridge, the settings and the network. Each getter returns nullptr after a log line when
// the engine runs without services, so a behaviour skips its step instead of crashing.
#pragma once

#include <string_view>

#include "platform/engine/Behaviour.h"

namespace haulroad {

class AndroidBridge;
class FirstAdSdk;
class SecondAdSdk;
class ThirdAdSdk;
struct Settings;

namespace adwiring {

FirstAdSdk* firstSdk(const Behaviour& who, std::string_view step);
SecondAdSdk* secondSdk(const Behaviour& who, std::string_view step);
ThirdAdSdk* thirdSdk(const Behaviour& who, std::string_view step);
AndroidBridge* android(const Behaviour& who, std::string_view step);
const Settings* settings(const Behaviour& who, std::string_view step);

/// Network reachability is carrier data or local area network; false (with a log line) without
/// services, so that nothing is requested then.
bool online(const Behaviour& who, std::string_view step);

/// Asks the persistent ad manager to show its interstitial (or start loading one). Without a
/// manager the step is skipped with a log line; a trigger point never fails over an ad.
void showManagerInterstitial(const Behaviour& who, std::string_view step);

}  // namespace adwiring
}  // namespace haulroad
