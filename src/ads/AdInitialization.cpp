// Third ad SDK start on the gameplay scene; see AdInitialization.h.
#include "ads/AdInitialization.h"

#include "ads/AdWiring.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/Settings.h"
#include "platform/services/ThirdAdSdk.h"

namespace haulroad {

void AdInitialization::describe(TypeBuilder<AdInitialization>& t) {
    t.operation("func1", &AdInitialization::func1);
    t.operation("func2", &AdInitialization::func2);
    t.operation("func3", &AdInitialization::func3);
    t.operation("func4", &AdInitialization::func4);
    t.operation("func5", &AdInitialization::func5);
    t.operation("func6", &AdInitialization::func6);
}

void AdInitialization::onCreated() {
    // A scene entered from a frozen one (the failed panel's ad path) starts with time running.
    engine().setTimeScale(1);
    ThirdAdSdk* sdk = adwiring::thirdSdk(*this, "initialising the third ad SDK");
    const Settings* settings = adwiring::settings(*this, "initialising the third ad SDK");
    // Initialised whether or not it already is: the SDK takes a repeated call in its stride.
    if (sdk && settings) sdk->initialize(settings->InitGameId, false);
}

}  // namespace haulroad
