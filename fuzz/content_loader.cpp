// Fuzz target: the content loader answers any scene file with a scene or located errors. The input
// is the one scene of a content root that otherwise holds the shipped catalogue, scene includes and
// levels, so that includes, assets and references of real content can be reached.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "scenes/ContentLoader.h"
#include "scenes/GameTypes.h"

namespace {

namespace fs = std::filesystem;

fs::path gRoot;

void removeRoot() {
    std::error_code ec;
    if (!gRoot.empty()) fs::remove_all(gRoot, ec);
}

fs::path makeRoot() {
    std::string pattern = (fs::temp_directory_path() / "haulroad-fuzz-content-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    const fs::path root = pattern;
    const fs::path shipped = fs::path(HAULROAD_SOURCE_DIR);
    fs::create_directories(root / "content");
    fs::create_directory_symlink(shipped / "assets", root / "assets");
    for (const char* dir : {"levels", "scenes"}) {
        if (fs::exists(shipped / "content" / dir))
            fs::create_directory_symlink(shipped / "content" / dir, root / "content" / dir);
    }
    fs::copy_file(shipped / "content" / "assets.toml", root / "content" / "assets.toml");
    std::ofstream(root / "content" / "content.toml")
        << "first = \"S\"\nassets = \"assets.toml\"\n[scenes]\nS = \"fuzz-scene.toml\"\n";
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    haulroad::registerGameTypes();
    gRoot = makeRoot();
    std::atexit(removeRoot);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(gRoot / "content" / "fuzz-scene.toml", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    (void)haulroad::loadContent(gRoot, {"S"});
    return 0;
}
