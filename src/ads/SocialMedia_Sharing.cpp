// The share intent; see SocialMedia_Sharing.h.
#include "ads/SocialMedia_Sharing.h"

#include <exception>

#include "ads/AdWiring.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/AndroidBridge.h"
#include "platform/services/Settings.h"

namespace haulroad {
namespace {

constexpr const char* kIntentClass = "android.content.Intent";

std::string staticText(AndroidBridge& android, const AndroidClass& cls, const std::string& field) {
    AndroidValue v = android.getStatic(cls, field);
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    throw AndroidError("the static field " + field + " of " + cls.name + " is not a string");
}

}  // namespace

void SocialMedia_Sharing::describe(TypeBuilder<SocialMedia_Sharing>& t) {
    t.field("AppstoreLink", &SocialMedia_Sharing::AppstoreLink);
    t.field("name", &SocialMedia_Sharing::name);
    t.operation("ShareOnAllAppsInstalled", &SocialMedia_Sharing::ShareOnAllAppsInstalled);
}

void SocialMedia_Sharing::onCreated() {
    if (!AppstoreLink.empty()) return;
    if (const Settings* s = adwiring::settings(*this, "taking the store link from the settings"))
        AppstoreLink = s->GameplayRateLink;
}

void SocialMedia_Sharing::ShareOnAllAppsInstalled() {
    AndroidBridge* android = adwiring::android(*this, "ShareOnAllAppsInstalled");
    if (!android) return;
    // Empty texts are sent as they are; what the calls in between return is of no use here.
    try {
        AndroidClass intentClass = android->findClass(kIntentClass);
        AndroidObject intent = android->newObject(intentClass);
        android->call(intent, "setAction", {staticText(*android, intentClass, "ACTION_SEND")});
        android->call(intent, "setType", {std::string("text/plain")});
        android->call(intent, "putExtra", {staticText(*android, intentClass, "EXTRA_SUBJECT"), name});
        android->call(intent, "putExtra", {staticText(*android, intentClass, "EXTRA_TEXT"), AppstoreLink});
        AndroidObject activity = android->currentActivity();
        android->call(activity, "startActivity", {intent});
    } catch (const std::exception& e) {
        // No app takes the intent, or the bridge failed: the share does not happen, the game goes on.
        log("SocialMedia_Sharing on '" + object().name() + "': the share failed: " + e.what());
    }
}

}  // namespace haulroad
