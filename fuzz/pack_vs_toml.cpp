// Fuzz target: the content pack holds what the TOML holds. A scene file that loads without problems
// is packed, the pack decoded again, and every scene must come back byte for byte as the loader
// made it (two scenes with the same packed bytes build the same objects); the catalogue, the first
// scene and the source list too. A difference aborts, so the fuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ContentRoot.h"
#include "scenes/ContentLoader.h"
#include "scenes/ContentPack.h"
#include "scenes/GameTypes.h"

namespace {

std::filesystem::path gRoot;

[[noreturn]] void differ(const std::string& what) {
    std::fprintf(stderr, "pack_vs_toml: the pack does not give the same content: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    haulroad::registerGameTypes();
    gRoot = haulroad::fuzzing::makeRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using haulroad::ContentPack;
    haulroad::fuzzing::writeFile(haulroad::fuzzing::sceneFile(gRoot), data, size);
    const haulroad::ContentResult loaded = haulroad::loadContent(gRoot, {"S"});
    if (!loaded.ok()) return 0;
    std::string why;
    const std::optional<std::string> pack = ContentPack::encode(loaded.content, why);
    if (!pack) return 0;  // a value a pack cannot hold is refused with a message, not packed wrong
    const ContentPack::Opened opened =
        ContentPack::decode(*pack, gRoot, {.seal = true, .sources = true}, {"S"});
    if (!opened.content) differ("its own pack does not open: " + opened.why);
    const haulroad::Content& toml = loaded.content;
    const haulroad::Content& packed = *opened.content;
    if (packed.firstScene != toml.firstScene)
        differ("first scene " + packed.firstScene + " for " + toml.firstScene);
    if (packed.catalogueFile != toml.catalogueFile) differ("catalogue file " + packed.catalogueFile);
    if (packed.sources.size() != toml.sources.size()) differ("another number of source files");
    if (packed.scenes.size() != toml.scenes.size()) differ("another number of scenes");
    for (const haulroad::SceneDef& scene : toml.scenes) {
        const haulroad::SceneDef* other = packed.scene(scene.name);
        if (!other) differ("scene " + scene.name + " is missing");
        if (ContentPack::encodeScene(*other) != ContentPack::encodeScene(scene))
            differ("scene " + scene.name);
    }
    return 0;
}
