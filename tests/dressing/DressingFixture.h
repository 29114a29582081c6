// A fresh engine with the dressing types; the mode selector back at 0 around every test.
#pragma once

#include <gtest/gtest.h>

#include "dressing/DressingTypes.h"
#include "frontend/LevelSelection.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad::test {

class DressingTest : public ::testing::Test {
  protected:
    DressingTest() {
        registerEngineTypes();
        registerDressingTypes();
        LevelSelection::DecisionValue = 0;
    }
    ~DressingTest() override { LevelSelection::DecisionValue = 0; }

    /// Runs frames until the game clock has reached `seconds` (frames of 1/60 s at time scale 1).
    void runUntil(double seconds) {
        while (engine.time() < seconds - 1e-9) engine.runFrame();
    }

    Engine engine;
};

}  // namespace haulroad::test
