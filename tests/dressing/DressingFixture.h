// The test world for the scene dressing; the mode selector, a static, is at 0 around every test.
#pragma once

#include <gtest/gtest.h>

#include "support/TestWorld.h"
// What this header gave its tests before it became a layer over the test world.
#include "dressing/DressingTypes.h"
#include "frontend/LevelSelection.h"
#include "platform/engine/EngineTypes.h"

namespace haulroad::test {

class DressingTest : public TestWorld {
  protected:
    /// Runs frames until the game clock has reached `seconds` (frames of 1/60 s at time scale 1).
    void runUntil(double seconds) {
        while (engine.time() < seconds - 1e-9) engine.runFrame();
    }
};

}  // namespace haulroad::test
