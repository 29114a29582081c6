// What a run starts from: the content pack when it proves current, else the content files; and
// which pack that is (HAULROAD_CONTENT_PACK, the build's own pack, or the one in the content root).
#include <cstdlib>
#include <string_view>

#include "scenes/ContentPack.h"

namespace haulroad {

RunContent loadRunContent(const ContentRootChoice& root) {
    RunContent run;
    if (const std::filesystem::path pack = contentPackPath(root); !pack.empty()) {
        ContentPack::Opened opened = ContentPack::open(pack, root.root, {.lazy = true});
        if (opened.content) {
            run.loaded.content = std::move(*opened.content);
            run.packedScenes = std::move(opened.packedScenes);
            run.fromPack = true;
            return run;
        }
        // No pack where the build or the install puts one is nothing to mention; one named by
        // HAULROAD_CONTENT_PACK that is not there is.
        const char* named = std::getenv("HAULROAD_CONTENT_PACK");
        if (!opened.absent || (named && *named))
            run.packNote =
                "content pack " + pack.string() + ": " + opened.why + "; reading the content files";
    }
    run.loaded = loadContent(root.root);
    return run;
}

std::filesystem::path contentPackPath(const ContentRootChoice& root) {
    if (const char* env = std::getenv("HAULROAD_CONTENT_PACK"); env && *env) {
        if (std::string_view(env) == "off") return {};
        return env;
    }
#ifdef HAULROAD_BUILD_CONTENT_PACK
    if (root.origin == "source tree") return HAULROAD_BUILD_CONTENT_PACK;
#endif
    return root.root / "content.pack";
}

}  // namespace haulroad
