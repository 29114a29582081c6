// A fresh engine with services per test, every class-wide static back at its start value, quick
// simulated ad SDKs and journal helpers for the ad, log and Android entries.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsTypes.h"
#include "core/CoreTypes.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/Services.h"
#include "platform/services/TestDir.h"

namespace haulroad::test {

class AdsTest : public ::testing::Test {
  protected:
    AdsTest() : services(engine.journal(), Settings::defaults(), scratchDir() / "prefs.db") {
        registerEngineTypes();
        registerCoreTypes();
        registerAdsTypes();
        TypeRegistry::global().resetStatics();
        engine.setServices(&services);
        engine.setServicePump([this] { services.advanceFrame(); });
        for (SimAdSdk* sdk :
             {static_cast<SimAdSdk*>(&services.firstAds), static_cast<SimAdSdk*>(&services.secondAds),
              static_cast<SimAdSdk*>(&services.thirdAds)}) {
            sdk->setLoadFrames(kLoadFrames);
            sdk->setShowFrames(kShowFrames);
        }
    }
    ~AdsTest() override { TypeRegistry::global().resetStatics(); }

    static constexpr int kLoadFrames = 2;
    static constexpr int kShowFrames = 5;

    /// The journal texts of one kind, in order.
    std::vector<std::string> entries(const std::string& kind) {
        std::vector<std::string> out;
        for (const auto& e : engine.journal().entries()) {
            if (e.kind == kind) out.push_back(e.text);
        }
        return out;
    }
    bool logged(const std::string& text) { return engine.journal().contains("log", text); }
    void clearJournal() { engine.journal().clear(); }

    Engine engine;
    Services services;
};

}  // namespace haulroad::test
