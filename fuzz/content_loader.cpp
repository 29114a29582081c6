// Fuzz target: the content loader answers any scene file with a scene or located errors. The input
// is the one scene of a content root that otherwise holds the shipped scene includes and levels and
// a catalogue of the shipped asset names, so that includes, assets and references of real content
// can be reached.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ContentRoot.h"
#include "scenes/ContentLoader.h"
#include "scenes/GameTypes.h"

namespace {

std::filesystem::path gRoot;

void removeRoot() {
    std::error_code ec;
    if (!gRoot.empty()) std::filesystem::remove_all(gRoot, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    haulroad::registerGameTypes();
    gRoot = haulroad::fuzzing::makeRoot();
    std::atexit(removeRoot);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(haulroad::fuzzing::sceneFile(gRoot), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    (void)haulroad::loadContent(gRoot, {"S"});
    return 0;
}
