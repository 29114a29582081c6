// The test world for the ad classes: quick simulated ad SDKs and journal readers for the ad, log
// and Android entries.
#pragma once

#include <string>
#include <vector>

#include "support/TestWorld.h"
// What this header gave its tests before it became a layer over the test world.
#include "ads/AdsTypes.h"
#include "core/CoreTypes.h"
#include "platform/engine/EngineTypes.h"

namespace haulroad::test {

class AdsTest : public TestWorld {
  protected:
    AdsTest() {
        for (SimAdSdk* sdk : {static_cast<SimAdSdk*>(&sims.firstAds), static_cast<SimAdSdk*>(&sims.secondAds),
                              static_cast<SimAdSdk*>(&sims.thirdAds)}) {
            sdk->setLoadFrames(kLoadFrames);
            sdk->setShowFrames(kShowFrames);
        }
    }

    static constexpr int kLoadFrames = 2;
    static constexpr int kShowFrames = 5;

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
    /// A log line contains `text`.
    bool logged(const std::string& text) { return engine.journal().contains("log", text); }
    void clearJournal() { engine.journal().clear(); }
};

}  // namespace haulroad::test
