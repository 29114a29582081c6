// The test world for the core classes, with the journal reader they use.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/TestWorld.h"
// What this header gave its tests before it became a layer over the test world.
#include "core/CoreTypes.h"
#include "frontend/LevelSelection.h"
#include "platform/engine/EngineTypes.h"

namespace haulroad::test {

class CoreTest : public TestWorld {
  protected:
    /// A log line contains `text`.
    bool logged(const std::string& text) { return engine.journal().contains("log", text); }
};

}  // namespace haulroad::test
