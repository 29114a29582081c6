// The content pack: checked content (the index, every scene definition, the asset catalogue with
// what it learnt from its clips and textures) in a compact binary form that the program writes
// itself (`haulroad check --write-pack`) and reads at start-up instead of parsing and checking the
// TOML again. A pack is used only when it proves current: its format version, a fingerprint of the
// program's types and every file it was made from must match (each by its settled stamp, else by
// its bytes: the size and hash of a content file, what a clip or texture gives the catalogue);
// anything else, a damaged pack included, is said in one message and the content files are read
// as ever. The format is in ContentPack.cpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "scenes/Content.h"
#include "scenes/ContentLoader.h"

namespace haulroad {

/// How much of ContentPack::open() to do.
struct PackChecks {
    bool seal = true;     // the body hash (off only to let a fuzzer reach the decoder)
    bool sources = true;  // every file the pack was made from, read again from the root
    bool lazy = false;    // leave the scenes packed (packedScenes) instead of decoding them now
};

class ContentPack {
  public:
    /// Raised whenever what a pack holds or how it is laid out changes, and whenever the loader
    /// starts refusing content it took before (the pack holds only what the checks passed).
    static constexpr std::uint32_t kFormatVersion = 4;
    /// No pack of this game's content comes near it; a larger file is refused unread.
    static constexpr std::uintmax_t kMaxPackBytes = 16 * 1024 * 1024;
    /// The header: magic (8 bytes), format version, types fingerprint, body hash, body size.
    static constexpr std::size_t kHeaderBytes = 8 + 4 + 8 + 8 + 4;

    /// The pack of `content`, which must have loaded without problems: its scenes and the files of
    /// content.sources as they were read. Nothing, with `why`, for a value a pack cannot hold.
    static std::optional<std::string> encode(const Content& content, std::string& why);
    /// One scene in the pack's form: two scenes with the same bytes build the same objects.
    static std::string encodeScene(const SceneDef& scene);

    /// A scene left in the pack's bytes until the game first loads it.
    struct PackedScene {
        std::string name;
        /// Decodes it: nullptr, with `why`, when its bytes do not decode. They were sealed when the
        /// pack was made and checked against the seal when it was opened, so that is a fault of
        /// the program that made the pack.
        std::function<std::shared_ptr<const SceneDef>(std::string& why)> decode;
    };

    /// What reading a pack gave: the content, or why the pack cannot be used.
    struct Opened {
        std::optional<Content> content;  // its scenes are empty when they were left packed
        std::vector<PackedScene> packedScenes;
        std::string why;      // empty when content is set
        bool absent = false;  // there is no pack file at all (nothing worth a message)
        /// Source files whose bytes were read to check them: those whose stamp did not settle it.
        std::size_t filesRead = 0;
    };

    using Checks = PackChecks;

    /// Reads the pack file `pack` for the content under `root`: checks it is current against
    /// `root`'s files (the clips and textures of its catalogue too) and decodes every scene (or
    /// leaves them packed). Register the types first (registerGameTypes). Every scene of
    /// `requiredScenes` must be in it.
    static Opened open(const std::filesystem::path& pack, const std::filesystem::path& root,
                       Checks checks = {}, const std::vector<std::string>& requiredScenes = gameSceneNames());
    /// open() on the bytes of a pack.
    static Opened decode(std::string_view bytes, const std::filesystem::path& root, Checks checks,
                         const std::vector<std::string>& requiredScenes = gameSceneNames());

    /// The fingerprint of the registered types: every class with its fields (name, type, range,
    /// read-only), operations and statics, as `haulroad types` describes them, and whether content
    /// can add it. A pack made for other types is not used.
    static std::uint64_t typesFingerprint();
    /// The body of the pack `bytes` when its header is that of a pack this program reads, its size
    /// matches and (with `seal`) its hash; nothing, with `why`, otherwise.
    static std::optional<std::string_view> body(std::string_view bytes, bool seal, std::string& why);

    /// Writes `bytes` to `path` through a temporary file beside it, so that a reader never sees
    /// half a pack. Returns what went wrong, or an empty string.
    static std::string write(const std::filesystem::path& path, const std::string& bytes);
};

/// What a run starts from: the pack when it proves current, else the content files as
/// loadContent reads them (every check, the same messages).
struct RunContent {
    ContentResult loaded;  // from a pack, its scenes are in packedScenes instead
    std::vector<ContentPack::PackedScene> packedScenes;
    bool fromPack = false;
    /// Why a pack that is there was not used ("content pack PATH: out of date: ..."); empty when
    /// it was used, is off or there is none.
    std::string packNote;
};
RunContent loadRunContent(const ContentRootChoice& root);

/// The pack a run with the content root `root` reads, or an empty path when packs are off. In
/// order: $HAULROAD_CONTENT_PACK ("off" turns packs off, anything else is the pack's path); the
/// build's own pack when the root is the source tree the program was built from; else
/// content.pack in the root (beside content/ and assets/, where `install` puts it).
std::filesystem::path contentPackPath(const ContentRootChoice& root);

}  // namespace haulroad
