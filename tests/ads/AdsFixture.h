// A fresh engine with services per test, every class-wide static back at its start value, quick
// simulated ad SDKs and journal helpers for the ad, log and Android entries.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsTypes.h"
#include "core/CoreTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/Services.h"
#include "platform/services/SimulatedSdks.h"
#include "platform/services/TestDir.h"

namespace haulroad::test {

class AdsTest : public ::testing::Test {
  protected:
    AdsTest()
        : sims(engine.journal()),
          services(engine.journal(), Settings::defaults(), scratchDir() / "prefs.db", sims.backends()) {
        registerEngineTypes();
        registerCoreTypes();
        registerAdsTypes();
        TypeRegistry::global().resetStatics();
        engine.setServices(&services);
        engine.setServicePump([this] { services.advanceFrame(); });
        for (SimAdSdk* sdk : {static_cast<SimAdSdk*>(&sims.firstAds), static_cast<SimAdSdk*>(&sims.secondAds),
                              static_cast<SimAdSdk*>(&sims.thirdAds)}) {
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
    /// The "ad" entries that the game asked for, without the SDKs' answers (loaded, failed,
    /// closed, reward).
    std::vector<std::string> requests() {
        std::vector<std::string> out;
        for (const std::string& e : entries("ad")) {
            std::string action = e.substr(e.rfind(' ') + 1);
            if (action != "loaded" && action != "failed" && action != "closed" && action != "reward")
                out.push_back(e);
        }
        return out;
    }
    bool logged(const std::string& text) { return engine.journal().contains("log", text); }
    void clearJournal() { engine.journal().clear(); }

    Engine engine;
    SimulatedSdks sims;
    Services services;
};

}  // namespace haulroad::test
