// Fuzz target: the content loader answers any scene file with a scene or located errors. The input
// is the one scene of a content root that otherwise holds the shipped scene includes and levels and
// a catalogue of the shipped asset names, so that includes, assets and references of real content
// can be reached.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "ContentRoot.h"
#include "scenes/ContentLoader.h"
#include "scenes/GameTypes.h"

namespace {

std::filesystem::path gRoot;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    haulroad::registerGameTypes();
    gRoot = haulroad::fuzzing::makeRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    haulroad::fuzzing::writeFile(haulroad::fuzzing::sceneFile(gRoot), data, size);
    (void)haulroad::loadContent(gRoot, {"S"});
    return 0;
}
