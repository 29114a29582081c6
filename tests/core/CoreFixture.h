// A fresh engine with services and an empty prefs store per test, every class-wide static back at
// its start value, and journal helpers for the effects the core classes produce.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreTypes.h"
#include "frontend/LevelSelection.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/Services.h"
#include "platform/services/SimulatedSdks.h"
#include "platform/services/TestDir.h"

namespace haulroad::test {

class CoreTest : public ::testing::Test {
  protected:
    CoreTest()
        : sims(engine.journal()),
          services(engine.journal(), Settings::defaults(), scratchDir() / "prefs.db", sims.backends()) {
        registerEngineTypes();
        registerCoreTypes();
        TypeRegistry::global().resetStatics();
        LevelSelection::DecisionValue = 0;
        engine.setServices(&services);
    }
    ~CoreTest() override {
        TypeRegistry::global().resetStatics();
        LevelSelection::DecisionValue = 0;
    }

    PrefsStore& prefs() { return services.prefs; }

    /// The journal texts of one kind, in order.
    std::vector<std::string> entries(const std::string& kind) {
        std::vector<std::string> out;
        for (const auto& e : engine.journal().entries()) {
            if (e.kind == kind) out.push_back(e.text);
        }
        return out;
    }
    bool logged(const std::string& text) { return engine.journal().contains("log", text); }

    Engine engine;
    SimulatedSdks sims;
    Services services;
};

}  // namespace haulroad::test
