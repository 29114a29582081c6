// The one world every game fixture builds on: a fresh engine with services over a scratch prefs
// store and the simulated SDKs, every game type registered, every class-wide static at its
// process-start value before the test and again once the engine is gone, the services pumped each
// frame as the program does, and readers of the journal. The fixture headers of the test folders
// (CoreFixture.h, AdsFixture.h, GameplayWorld.h, ...) are thin layers over it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/Services.h"
#include "platform/services/SimulatedSdks.h"
#include "scenes/GameTypes.h"
#include "support/TestDir.h"

namespace haulroad::test {

namespace detail {

// Declared before the engine, so that it is made first and goes last: the statics are reset before
// anything runs and once every object (and every hook that ran as it went) is gone, so no test
// sees what another left behind.
struct GameTypesAndStatics {
    GameTypesAndStatics() {
        registerGameTypes();
        TypeRegistry::global().resetStatics();
    }
    ~GameTypesAndStatics() { TypeRegistry::global().resetStatics(); }
    GameTypesAndStatics(const GameTypesAndStatics&) = delete;
    GameTypesAndStatics& operator=(const GameTypesAndStatics&) = delete;
};

}  // namespace detail

class TestWorld : public ::testing::Test {
  private:
    detail::GameTypesAndStatics typesAndStatics_;

  protected:
    TestWorld()
        : sims(engine.journal()),
          services(engine.journal(), Settings::defaults(), scratchDir() / "prefs.db", sims.backends()) {
        engine.setServices(&services);
        pumpServices(true);
    }

    /// The services' events (the simulated SDKs' loads and shows, file requests) arrive inside
    /// each frame, as in the program; off, they wait until it is on again.
    void pumpServices(bool on) {
        if (on) {
            engine.setServicePump([this] { services.advanceFrame(); });
        } else {
            engine.setServicePump(nullptr);
        }
    }

    PrefsStore& prefs() { return services.prefs; }

    /// Runs whole frames of game time at the headless delta.
    void runSeconds(double seconds) { engine.runFrames(static_cast<int>(std::lround(seconds * 60))); }

    /// The journal texts of one kind, in order.
    std::vector<std::string> entries(const std::string& kind) {
        std::vector<std::string> out;
        for (const auto& e : engine.journal().entries()) {
            if (e.kind == kind) out.push_back(e.text);
        }
        return out;
    }
    /// The log lines, in order.
    std::vector<std::string> logLines() { return entries("log"); }
    /// How many journal entries of `kind` contain `text`.
    int countOf(const std::string& kind, const std::string& text) {
        int n = 0;
        for (const auto& e : engine.journal().entries()) {
            if (e.kind == kind && e.text.find(text) != std::string::npos) ++n;
        }
        return n;
    }

    Engine engine;
    SimulatedSdks sims;
    Services services;
};

}  // namespace haulroad::test
