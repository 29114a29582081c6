// Service access for the ad and link behaviours; see AdWiring.h.
#include "ads/AdWiring.h"

#include "ads/AdManager1.h"
#include "core/Wiring.h"
#include "platform/services/Services.h"

namespace haulroad::adwiring {
namespace {

// The single gate to the engine's services for the getters below: it tests hasServices before
// touching them, and on failure reports who lacked what at which step and returns nullptr.
Services* services(const Behaviour& who, std::string_view what, std::string_view step) {
    if (!who.engine().hasServices()) {
        wiring::reportMissing(who, what, step);
        return nullptr;
    }
    return &who.engine().services();
}

}  // namespace

FirstAdSdk* firstSdk(const Behaviour& who, std::string_view step) {
    Services* s = services(who, "the first ad SDK", step);
    // Points at a member inside Services, so the caller borrows it and must not delete it. The
    // getters below work alike.
    return s ? &s->firstAds : nullptr;
}

SecondAdSdk* secondSdk(const Behaviour& who, std::string_view step) {
    Services* s = services(who, "the second ad SDK", step);
    return s ? &s->secondAds : nullptr;
}

ThirdAdSdk* thirdSdk(const Behaviour& who, std::string_view step) {
    Services* s = services(who, "the third ad SDK", step);
    return s ? &s->thirdAds : nullptr;
}

AndroidBridge* android(const Behaviour& who, std::string_view step) {
    Services* s = services(who, "the Android bridge", step);
    return s ? &s->android : nullptr;
}

const Settings* settings(const Behaviour& who, std::string_view step) {
    Services* s = services(who, "the settings", step);
    return s ? &s->settings : nullptr;
}

bool online(const Behaviour& who, std::string_view step) {
    Services* s = services(who, "the network", step);
    // The null test comes first, so missing services count as offline; any state other than
    // NotReachable counts as online.
    return s && s->device.reachability() != Reachability::NotReachable;
}

void showManagerInterstitial(const Behaviour& who, std::string_view step) {
    // The manager is found through the class-wide instance; `who` serves only to name the caller
    // in the log.
    AdManager1* manager = AdManager1::instance.get();
    if (!manager) {
        wiring::reportMissing(who, "the ad manager (AdManager1.instance)", step);
        return;
    }
    manager->showInterstitial();
}

}  // namespace haulroad::adwiring
