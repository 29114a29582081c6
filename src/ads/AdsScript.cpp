// Third ad SDK start and show on the main menu; see AdsScript.h.
#include "ads/AdsScript.h"

#include "ads/AdWiring.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/Settings.h"
#include "platform/services/ThirdAdSdk.h"

namespace haulroad {

void AdsScript::describe(TypeBuilder<AdsScript>& t) {
    t.operation("FirstInter", &AdsScript::FirstInter);
    t.operation("ThirdShow", &AdsScript::ThirdShow);
    t.operation("SpareInter", &AdsScript::SpareInter);
}

void AdsScript::onStarted() {
    ThirdAdSdk* sdk = adwiring::thirdSdk(*this, "initialising the third ad SDK");
    const Settings* settings = adwiring::settings(*this, "initialising the third ad SDK");
    if (sdk && settings) sdk->initialize(settings->ScriptGameId, false);
}

void AdsScript::ThirdShow() {
    // Without a ready ad the SDK shows nothing; that is its own affair.
    if (ThirdAdSdk* sdk = adwiring::thirdSdk(*this, "ThirdShow")) sdk->show();
}

}  // namespace haulroad
