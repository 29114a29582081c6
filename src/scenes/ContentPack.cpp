// The content pack's format (all integers little-endian, strings as a u32 length and the bytes):
//
//   header   "HAULPACK", u32 format version, u64 types fingerprint, u64 hash of the body,
//            u32 size of the body
//   body     u32 count of source files, each: string path, u64 size, u64 hash of its bytes,
//            u8 settled (1: the stamp alone shows it unchanged), its stamp: u64 device, u64 inode,
//            u64 size, i64 bytes changed and i64 file changed (ns since 1970)
//            string first scene, string catalogue file, the catalogue (below)
//            u32 count of scenes, each: string name, u32 size, then that many bytes: a scene (below)
//   scene    string name, string file, u32 count of file names, each a string (the files its
//            objects come from; a position names one by index), u32 count of objects, each:
//              string name, i32 parent (-1, or an earlier object), u8 flags (1 tag, 2 active,
//              4 position, 8 euler, 16 scale), then the tag and the vectors that the flags name,
//              position, u32 count of components, each:
//                string type, u8 enabled (0 the type's default, 1 false, 2 true), position,
//                u32 count of fields, each: string name, position, value definition
//                u32 count of bindings, each: i32 target, string component, string operation,
//                value (the argument), position
//   catalogue  u32 count of clips, each: string name, string file, f32 length, u8 has a format,
//              i32 channels, i32 rate, stamp; u32 count of textures, each: string name, string
//              file, stamp; u32 count of materials, each: string name, u32 count of properties,
//              each: string property, string texture; u32 count of terrains, each: string name,
//              i32 resolution, i32 layers, weights (the fill), u32 count of strokes, each: i32 i0,
//              j0, i1, j1, weights
//   stamp      u8 settled, u64 device, u64 inode, u64 size, i64 bytes changed, i64 file changed
//   weights    u32 count, each f32
//   position   u32 index into the scene's file names, i32 line
//   value def  u8 kind: 0 a value, 1 a reference (i32 object index), 2 a list (u32 count, items)
//   value      u8 kind: 0 none, 1 bool (u8), 2 int (i32), 3 float (f32 bits), 4 string,
//              5 vec2, 6 vec3, 7 asset (string name in the catalogue), 8 list (u32 count, values)
//
// The decoder checks every read against the bytes left, every count against what its items need
// at least, every index against what it indexes, and nesting against a depth limit; the first
// problem stops it with a message saying what and where. A scene's size lets a run leave it in
// the pack's bytes until the game first loads it.
#include "scenes/ContentPack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/engine/Asset.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Material.h"
#include "platform/engine/Texture.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/AudioDecoder.h"
#include "platform/services/InputFile.h"
#include "scenes/ContentPath.h"
#include "scenes/PackBytes.h"
#include "scenes/TomlFile.h"

namespace haulroad {
namespace {

using namespace pack;

class SceneDecoder {
  public:
    SceneDecoder(Reader& r, const AssetCatalogue& assets) : r_(r), assets_(assets) {}

    bool decode(SceneDef& scene) {
        if (!r_.str(scene.name, "a scene's name") || !r_.str(scene.file, "a scene's file")) return false;
        std::size_t nfiles = 0;
        if (!r_.count(nfiles, 4, "file name")) return false;
        files_.resize(nfiles);
        for (std::string& f : files_) {
            if (!r_.str(f, "a file name")) return false;
        }
        std::size_t nobjects = 0;
        // An object takes at least its name's length, parent, flags and position: 17 bytes.
        if (!r_.count(nobjects, 17, "object")) return false;
        count_ = nobjects;
        scene.objects.resize(nobjects);
        for (std::size_t i = 0; i < nobjects; ++i) {
            if (!object(scene, i)) return false;
        }
        return true;
    }

  private:
    bool fail(const std::string& what) { return r_.fail(what); }

    bool object(SceneDef& scene, std::size_t i) {
        ObjectDef& o = scene.objects[i];
        std::uint8_t flags = 0;
        if (!r_.str(o.name, "an object's name") || !r_.i32(o.parent, "an object's parent") ||
            !r_.u8(flags, "an object's flags"))
            return false;
        // Parents come before their children: the builder creates them in this order.
        if (o.parent < -1 || (o.parent >= 0 && static_cast<std::size_t>(o.parent) >= i))
            return fail("object " + std::to_string(i) + " ('" + o.name + "') has the parent " +
                        std::to_string(o.parent) + ", not an earlier object");
        if (flags >= 32)
            return fail("object " + std::to_string(i) + " has unknown flags " + std::to_string(flags));
        if (o.parent < 0)
            scene.roots.push_back(static_cast<int>(i));
        else
            scene.objects[static_cast<std::size_t>(o.parent)].children.push_back(static_cast<int>(i));
        o.active = (flags & kActive) != 0;
        if (flags & kTag) {
            o.tag.emplace();
            if (!r_.str(*o.tag, "a tag")) return false;
        }
        const std::pair<std::uint8_t, std::optional<Vec3>*> vectors[] = {
            {kPosition, &o.position}, {kEuler, &o.euler}, {kScale, &o.scale}};
        for (auto [bit, slot] : vectors) {
            if (!(flags & bit)) continue;
            if (!r_.vec3(slot->emplace(), "a transform vector")) return false;
            // What the content files may give a transform: the physics and the poses take no more.
            const Vec3& v = **slot;
            for (float x : {v.x, v.y, v.z}) {
                if (std::string why = FieldRange::finite().check(x); !why.empty())
                    return fail("object " + std::to_string(i) + " ('" + o.name + "'): a transform vector " +
                                why);
            }
        }
        if (!pos(o.pos)) return false;
        std::size_t ncomponents = 0;
        if (!r_.count(ncomponents, 21, "component")) return false;
        o.components.resize(ncomponents);
        for (ComponentDef& c : o.components) {
            if (!component(c)) return false;
        }
        return true;
    }

    bool component(ComponentDef& c) {
        std::string type;
        std::uint8_t enabled = 0;
        if (!r_.str(type, "a component's type") || !r_.u8(enabled, "a component's enabled flag"))
            return false;
        c.type = TypeRegistry::global().find(type);
        if (!c.type || !c.type->make)
            return fail("the component type '" + type + "' is not one content can add");
        if (enabled > 2) return fail("a " + type + " has the enabled flag " + std::to_string(enabled));
        if (enabled) c.enabled = enabled == 2;
        if (!pos(c.pos)) return false;
        std::size_t nfields = 0;
        if (!r_.count(nfields, 14, "field")) return false;
        c.fields.resize(nfields);
        for (FieldDef& f : c.fields) {
            if (!r_.str(f.name, "a field's name") || !pos(f.pos) || !def(f.value, 0)) return false;
        }
        std::size_t nbindings = 0;
        if (!r_.count(nbindings, 21, "binding")) return false;
        c.onClick.resize(nbindings);
        for (BindingDef& b : c.onClick) {
            if (!r_.i32(b.target, "a binding's target") || !target(b.target) ||
                !r_.str(b.component, "a binding's component") ||
                !r_.str(b.operation, "a binding's operation") || !value(b.argument, 0) || !pos(b.pos))
                return false;
        }
        return true;
    }

    bool target(std::int32_t t) {
        if (t >= -1 && (t < 0 || static_cast<std::size_t>(t) < count_)) return true;
        return fail("a reference to object " + std::to_string(t) + " of " + std::to_string(count_));
    }

    bool pos(SourcePos& p) {
        std::uint32_t file = 0;
        if (!r_.u32(file, "a position's file") || !r_.i32(p.line, "a position's line")) return false;
        if (file >= files_.size())
            return fail("a position names file " + std::to_string(file) + " of " +
                        std::to_string(files_.size()));
        p.file = files_[file];
        return true;
    }

    bool def(ValueDef& v, int depth) {
        if (depth > kMaxDepth) return fail("lists nested more than " + std::to_string(kMaxDepth) + " deep");
        std::uint8_t kind = 0;
        if (!r_.u8(kind, "a value definition's kind")) return false;
        switch (static_cast<DefTag>(kind)) {
            case DefTag::Literal:
                v.kind = ValueDef::Kind::Literal;
                return value(v.literal, depth);
            case DefTag::Ref:
                v.kind = ValueDef::Kind::Ref;
                return r_.i32(v.target, "a reference") && target(v.target);
            case DefTag::List: {
                v.kind = ValueDef::Kind::List;
                std::size_t n = 0;
                if (!r_.count(n, 2, "list item")) return false;
                v.items.resize(n);
                for (ValueDef& item : v.items) {
                    if (!def(item, depth + 1)) return false;
                }
                return true;
            }
        }
        return fail("a value definition of the unknown kind " + std::to_string(kind));
    }

    bool value(Value& v, int depth) {
        if (depth > kMaxDepth) return fail("lists nested more than " + std::to_string(kMaxDepth) + " deep");
        std::uint8_t kind = 0;
        if (!r_.u8(kind, "a value's kind")) return false;
        switch (static_cast<ValueTag>(kind)) {
            case ValueTag::None:
                v = Value();
                return true;
            case ValueTag::Bool: {
                std::uint8_t b = 0;
                if (!r_.u8(b, "a bool")) return false;
                if (b > 1) return fail("a bool of " + std::to_string(b));
                v = Value(b == 1);
                return true;
            }
            case ValueTag::Int: {
                std::int32_t i = 0;
                if (!r_.i32(i, "an int")) return false;
                v = Value(i);
                return true;
            }
            case ValueTag::Float: {
                float f = 0;
                if (!r_.f32(f, "a float")) return false;
                v = Value(f);
                return true;
            }
            case ValueTag::String: {
                std::string s;
                if (!r_.str(s, "a string")) return false;
                v = Value(std::move(s));
                return true;
            }
            case ValueTag::Vec2: {
                Vec2 x;
                if (!r_.f32(x.x, "a vec2") || !r_.f32(x.y, "a vec2")) return false;
                v = Value(x);
                return true;
            }
            case ValueTag::Vec3: {
                Vec3 x;
                if (!r_.vec3(x, "a vec3")) return false;
                v = Value(x);
                return true;
            }
            case ValueTag::Asset: {
                std::string name;
                if (!r_.str(name, "an asset's name")) return false;
                std::shared_ptr<Asset> asset = assets_.find(name);
                if (!asset) return fail("the asset '" + name + "' is not in the catalogue");
                v = Value(AssetValue{std::move(asset)});
                return true;
            }
            case ValueTag::List: {
                std::size_t n = 0;
                if (!r_.count(n, 1, "list item")) return false;
                ValueList l(n);
                for (Value& item : l) {
                    if (!value(item, depth + 1)) return false;
                }
                v = Value(std::move(l));
                return true;
            }
        }
        return fail("a value of the unknown kind " + std::to_string(kind));
    }

    Reader& r_;
    const AssetCatalogue& assets_;
    std::vector<std::string> files_;
    std::size_t count_ = 0;
};

// One scene's bytes, which must be the scene `name` and nothing after it.
std::shared_ptr<const SceneDef> decodeScene(std::string_view bytes, const std::string& name,
                                            const AssetCatalogue& assets, std::string& why) {
    Reader r(bytes);
    auto scene = std::make_shared<SceneDef>();
    if (SceneDecoder(r, assets).decode(*scene)) {
        if (scene->name != name) r.fail("it holds the scene '" + scene->name + "'");
        if (r.ok() && r.left() > 0)
            r.fail("damaged: " + std::to_string(r.left()) + " bytes after its objects");
    }
    if (r.ok()) return scene;
    why = "scene " + name + ": " + r.why();
    return nullptr;
}

bool stamp(Reader& r, FileStamp& s, bool& settled) {
    std::uint8_t flag = 0;
    std::uint64_t modified = 0, changed = 0;
    if (!r.u8(flag, "a stamp's settled flag") || !r.u64(s.device, "a stamp's device") ||
        !r.u64(s.inode, "a stamp's inode") || !r.u64(s.size, "a stamp's size") ||
        !r.u64(modified, "a stamp's time") || !r.u64(changed, "a stamp's time"))
        return false;
    if (flag > 1) return r.fail("damaged: a stamp's settled flag is " + std::to_string(flag));
    settled = flag == 1;
    s.modifiedNs = static_cast<std::int64_t>(modified);
    s.changedNs = static_cast<std::int64_t>(changed);
    return true;
}

bool weights(Reader& r, std::vector<float>& out) {
    std::size_t n = 0;
    if (!r.count(n, 4, "weight")) return false;
    out.resize(n);
    for (float& w : out) {
        if (!r.f32(w, "a weight")) return false;
    }
    return true;
}

// The catalogue's section into `catalogue`, with the files of its clips and textures; the checks of
// the catalogue file were made when the pack was made, so a problem here is damage.
bool decodeCatalogue(Reader& r, const std::filesystem::path& root, AssetCatalogue& catalogue) {
    auto taken = [&r](const std::string& why) { return why.empty() || r.fail("damaged: " + why); };
    std::size_t n = 0;
    // A clip takes at least its name's and file's lengths, length, flag, format and stamp.
    if (!r.count(n, 4 + 4 + 4 + 1 + 8 + 41, "clip")) return false;
    for (std::size_t i = 0; i < n; ++i) {
        std::string name;
        AssetCatalogue::AssetFile file;
        float length = 0;
        std::uint8_t hasFormat = 0;
        std::int32_t channels = 0, rate = 0;
        if (!r.str(name, "a clip's name") || !r.str(file.rel, "a clip's file") ||
            !r.f32(length, "a clip's length") || !r.u8(hasFormat, "a clip's format flag") ||
            !r.i32(channels, "a clip's channels") || !r.i32(rate, "a clip's rate") ||
            !stamp(r, file.stamp, file.settled))
            return false;
        // What the loader takes from a clip's file, no more.
        if (!std::isfinite(length) || length < 0 || length > AudioDecoder::kMaxSeconds || hasFormat > 1 ||
            (hasFormat && (channels < 1 || channels > AudioDecoder::kMaxChannels || rate < 1 ||
                           rate > AudioDecoder::kMaxRate)))
            return r.fail("damaged: clip '" + name + "' has a length or format no file gives");
        auto clip = std::make_shared<AudioClip>(name, length);
        if (hasFormat) clip->setFormat({channels, rate});
        clip->setFile(root / file.rel);
        if (!taken(catalogue.adopt(std::move(clip), std::move(file)))) return false;
    }
    if (!r.count(n, 4 + 4 + 41, "texture")) return false;
    for (std::size_t i = 0; i < n; ++i) {
        std::string name;
        AssetCatalogue::AssetFile file;
        if (!r.str(name, "a texture's name") || !r.str(file.rel, "a texture's file") ||
            !stamp(r, file.stamp, file.settled))
            return false;
        auto texture = std::make_shared<Texture>(name);
        texture->setFile(root / file.rel);
        if (!taken(catalogue.adopt(std::move(texture), std::move(file)))) return false;
    }
    if (!r.count(n, 4 + 4, "material")) return false;
    for (std::size_t i = 0; i < n; ++i) {
        std::string name;
        std::size_t properties = 0;
        if (!r.str(name, "a material's name") || !r.count(properties, 8, "material property")) return false;
        auto material = std::make_shared<Material>(name);
        for (std::size_t k = 0; k < properties; ++k) {
            std::string property, textureName;
            if (!r.str(property, "a material's property") || !r.str(textureName, "a material's texture"))
                return false;
            auto texture = std::dynamic_pointer_cast<Texture>(catalogue.find(textureName));
            if (!texture)
                return r.fail("damaged: material '" + name + "' names no texture '" + textureName + "'");
            material->setTexture(property, std::move(texture));
        }
        if (!taken(catalogue.adopt(std::move(material)))) return false;
    }
    if (!r.count(n, 4 + 4 + 4 + 4 + 4, "terrain")) return false;
    for (std::size_t i = 0; i < n; ++i) {
        std::string name;
        AssetCatalogue::TerrainPaint paint;
        std::size_t strokes = 0;
        if (!r.str(name, "a terrain's name") || !r.i32(paint.resolution, "a terrain's resolution") ||
            !r.i32(paint.layers, "a terrain's layers") || !weights(r, paint.fill) ||
            !r.count(strokes, 20, "stroke"))
            return false;
        paint.strokes.resize(strokes);
        for (AssetCatalogue::TerrainPaint::Stroke& st : paint.strokes) {
            std::int32_t c[4] = {};
            for (std::int32_t& x : c) {
                if (!r.i32(x, "a stroke's cell")) return false;
            }
            st = {c[0], c[1], c[2], c[3], {}};
            if (!weights(r, st.weights)) return false;
        }
        if (!taken(catalogue.adoptTerrain(name, std::move(paint)))) return false;
    }
    return true;
}

ContentPack::Opened refused(std::string why) {
    ContentPack::Opened o;
    o.why = std::move(why);
    return o;
}

// The current bytes of `file` under `root` against what the pack was made from.
std::string changedBytes(const std::filesystem::path& root, const SourceFile& file) {
    // A pack names the files it was made from; it never makes the program read outside the root.
    if (std::string why = ContentPath::problem(root, file.rel); !why.empty()) return "damaged: " + why;
    std::string text;
    if (std::string why = InputFile::read(root / file.rel, TomlFile::kMaxFileBytes, "a content file", text);
        !why.empty())
        return "out of date: " + file.rel + (why == "does not exist" ? " is gone" : " " + why);
    if (text.size() != file.size || hashBytes(text) != file.hash)
        return "out of date: " + file.rel + " changed since the pack was made";
    return {};
}

// Checks the pack's source files against the root, cheaply where a file's stamp settles it: the
// same settled stamp (the same file, size and times, none of them near the moment the stamp was
// taken) means the same bytes, so it is only looked at, not read. Any other file is read and its
// bytes hashed. A path that is not plainly inside the root is never looked at without the full
// containment check.
class SourceCheck {
  public:
    explicit SourceCheck(const std::filesystem::path& root) : root_(root) {
        dir_ = ::open(root.empty() ? "." : root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    ~SourceCheck() {
        if (dir_ >= 0) ::close(dir_);
    }
    SourceCheck(const SourceCheck&) = delete;
    SourceCheck& operator=(const SourceCheck&) = delete;

    /// Why `file` is not as the pack was made from it; empty when it is.
    std::string changed(const SourceFile& file, std::size_t& read) {
        if (file.settled && same(file.rel, file.stamp)) return {};
        ++read;
        return changedBytes(root_, file);
    }

    /// Why the clip's or texture's file is not as the pack was made from it: its stamp, else what
    /// the catalogue learns from it (a clip's length and format; that a texture is there).
    std::string changed(const AssetCatalogue::AssetFile& file, const Asset& asset, std::size_t& read) {
        if (file.settled && same(file.rel, file.stamp)) return {};
        ++read;
        if (std::string why = ContentPath::problem(root_, file.rel); !why.empty()) return "damaged: " + why;
        const std::string stale = "out of date: " + file.rel + " changed since the pack was made";
        if (const auto* clip = dynamic_cast<const AudioClip*>(&asset)) {
            const AudioDecoder::Result now = AudioDecoder::decode(root_ / file.rel);
            if (!now.clip) return stale;
            const bool same = static_cast<float>(now.clip->lengthSeconds) == clip->length() &&
                              clip->format() && clip->format()->channels == now.clip->channels &&
                              clip->format()->sampleRate == now.clip->rate;
            return same ? std::string() : stale;
        }
        std::error_code ec;
        return std::filesystem::is_regular_file(root_ / file.rel, ec)
                   ? std::string()
                   : "out of date: " + file.rel + " is gone";
    }

  private:
    // Whether the regular file at `rel` has that stamp. A link in its place is not followed: it
    // is not the file that was packed.
    bool same(const std::string& rel, const FileStamp& stamp) const {
        if (dir_ < 0 || !plainlyInside(rel)) return false;
        struct stat st {};
        return ::fstatat(dir_, rel.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
               FileStamp::of(st) == stamp;
    }

    // Relative, without "..", "." or empty parts: the fast path never resolves such a path.
    static bool plainlyInside(std::string_view rel) {
        if (rel.empty() || rel.front() == '/') return false;
        std::size_t at = 0;
        while (at <= rel.size()) {
            const std::size_t end = std::min(rel.find('/', at), rel.size());
            const std::string_view part = rel.substr(at, end - at);
            if (part.empty() || part == "." || part == "..") return false;
            at = end + 1;
        }
        return true;
    }

    std::filesystem::path root_;
    int dir_ = -1;
};

// A scene as the pack lists it: its name and where its bytes lie in the body.
struct PackEntry {
    std::string name;
    std::string_view bytes;
};

// Decodes every scene into `content`, or (lazy) leaves each in the body's bytes until it is first
// loaded; returns why a scene does not decode.
// `owner`, when given, holds the bytes `body` lies in, and is kept instead of a copy of them.
std::string scenesOf(const std::vector<PackEntry>& entries, std::string_view body, bool lazy,
                     const std::shared_ptr<const std::string>& owner, Content& content,
                     std::vector<ContentPack::PackedScene>& packed) {
    if (lazy) {
        // The bytes stay, shared by the scenes, until the last of them is decoded and let go.
        const std::shared_ptr<const std::string> kept =
            owner ? owner : std::make_shared<const std::string>(body);
        const char* origin = owner ? owner->data() : body.data();
        auto assets = std::make_shared<const AssetCatalogue>(content.assets);
        for (const PackEntry& e : entries) {
            const auto offset = static_cast<std::size_t>(e.bytes.data() - origin);
            packed.push_back(
                {e.name, [kept, assets, offset, size = e.bytes.size(), name = e.name](std::string& why) {
                     return decodeScene(std::string_view(*kept).substr(offset, size), name, *assets, why);
                 }});
        }
        return {};
    }
    for (const PackEntry& e : entries) {
        std::string why;
        std::shared_ptr<const SceneDef> scene = decodeScene(e.bytes, e.name, content.assets, why);
        if (!scene) return why;
        content.scenes.push_back(*scene);
    }
    return {};
}

}  // namespace

namespace {
// ContentPack::decode on `bytes`; `owner`, when given, holds them (see scenesOf).
ContentPack::Opened decodePack(std::string_view bytes, const std::shared_ptr<const std::string>& owner,
                               const std::filesystem::path& root, PackChecks checks,
                               const std::vector<std::string>& requiredScenes);
}  // namespace

ContentPack::Opened ContentPack::open(const std::filesystem::path& pack, const std::filesystem::path& root,
                                      Checks checks, const std::vector<std::string>& requiredScenes) {
    std::error_code ec;
    if (!std::filesystem::exists(pack, ec)) {
        Opened o;
        o.absent = true;
        o.why = "there is no such file";
        return o;
    }
    std::string bytes;
    if (std::string why = InputFile::read(pack, kMaxPackBytes, "a content pack", bytes); !why.empty())
        return refused("cannot read it: it " + why);
    // The scenes left packed keep the bytes read, not a copy.
    auto owner = std::make_shared<const std::string>(std::move(bytes));
    return decodePack(*owner, owner, root, checks, requiredScenes);
}

// The pack's body once its header says it is a pack of this program's format and types whose
// size (and seal, when asked) match; nothing, with `why`, otherwise.
std::optional<std::string_view> ContentPack::body(std::string_view bytes, bool seal, std::string& why) {
    auto no = [&why](std::string text) {
        why = std::move(text);
        return std::nullopt;
    };
    // Another kind of file is named as such, however short; a pack cut short is truncated.
    if (bytes.substr(0, kMagic.size()) != kMagic.substr(0, std::min(bytes.size(), kMagic.size())))
        return no("not a content pack (no pack header)");
    if (bytes.size() < kHeaderBytes)
        return no("truncated: " + std::to_string(bytes.size()) + " bytes, less than a pack's header");
    Reader header(bytes.substr(kMagic.size(), kHeaderBytes - kMagic.size()));
    std::uint32_t version = 0, bodySize = 0;
    std::uint64_t fingerprint = 0, hash = 0;
    header.u32(version, "the format version");
    header.u64(fingerprint, "the types fingerprint");
    header.u64(hash, "the body hash");
    header.u32(bodySize, "the body size");
    if (version != kFormatVersion)
        return no("format version " + std::to_string(version) + ", this program reads version " +
                  std::to_string(kFormatVersion));
    if (fingerprint != typesFingerprint())
        return no("made for other types (a class, field, range or operation has changed since)");
    const std::string_view body = bytes.substr(kHeaderBytes);
    if (body.size() != bodySize)
        return no((body.size() < bodySize ? "truncated: its body has " : "damaged: its body has ") +
                  std::to_string(body.size()) + " bytes, the header says " + std::to_string(bodySize));
    if (seal && hashBytes(body) != hash) return no("damaged: its bytes do not match their hash");
    return body;
}

ContentPack::Opened ContentPack::decode(std::string_view bytes, const std::filesystem::path& root,
                                        Checks checks, const std::vector<std::string>& requiredScenes) {
    return decodePack(bytes, nullptr, root, checks, requiredScenes);
}

namespace {

ContentPack::Opened decodePack(std::string_view bytes, const std::shared_ptr<const std::string>& owner,
                               const std::filesystem::path& root, PackChecks checks,
                               const std::vector<std::string>& requiredScenes) {
    using Opened = ContentPack::Opened;
    std::string headerWhy;
    const std::optional<std::string_view> sealed = ContentPack::body(bytes, checks.seal, headerWhy);
    if (!sealed) return refused(headerWhy);
    const std::string_view body = *sealed;
    Reader r(body);
    Content content;
    content.root = root;
    std::size_t nsources = 0;
    if (!r.count(nsources, 61, "source file")) return refused(r.why());
    content.sources.resize(nsources);
    for (SourceFile& s : content.sources) {
        std::uint8_t settled = 0;
        std::uint64_t modified = 0, changed = 0;
        if (!r.str(s.rel, "a source file's path") || !r.u64(s.size, "a source file's size") ||
            !r.u64(s.hash, "a source file's hash") || !r.u8(settled, "a source file's settled flag") ||
            !r.u64(s.stamp.device, "a source file's device") ||
            !r.u64(s.stamp.inode, "a source file's inode") ||
            !r.u64(s.stamp.size, "a source file's stamped size") ||
            !r.u64(modified, "a source file's time") || !r.u64(changed, "a source file's time"))
            return refused(r.why());
        if (settled > 1)
            return refused("damaged: a source file's settled flag is " + std::to_string(settled));
        s.settled = settled == 1;
        s.stamp.modifiedNs = static_cast<std::int64_t>(modified);
        s.stamp.changedNs = static_cast<std::int64_t>(changed);
    }
    Opened o;
    if (checks.sources) {
        SourceCheck check(root);
        for (const SourceFile& s : content.sources) {
            if (std::string why = check.changed(s, o.filesRead); !why.empty()) return refused(why);
        }
    }
    if (!r.str(content.firstScene, "the first scene") || !r.str(content.catalogueFile, "the catalogue file"))
        return refused(r.why());

    if (!decodeCatalogue(r, root, content.assets)) return refused(r.why());
    if (checks.sources) {
        SourceCheck check(root);
        for (const auto& [name, file] : content.assets.files()) {
            if (std::string why = check.changed(file, *content.assets.find(name), o.filesRead); !why.empty())
                return refused(why);
        }
    }

    std::size_t nscenes = 0;
    if (!r.count(nscenes, 8, "scene")) return refused(r.why());
    std::vector<PackEntry> entries(nscenes);
    for (PackEntry& e : entries) {
        std::size_t size = 0;
        if (!r.str(e.name, "a scene's name") || !r.count(size, 1, "a scene's byte") ||
            !r.view(e.bytes, size, "a scene"))
            return refused(r.why());
    }
    if (r.left() > 0) return refused("damaged: " + std::to_string(r.left()) + " bytes after the last scene");
    auto named = [&entries](const std::string& name) {
        for (const PackEntry& e : entries) {
            if (e.name == name) return true;
        }
        return false;
    };
    if (!named(content.firstScene))
        return refused("the first scene '" + content.firstScene + "' is not among its scenes");
    for (const std::string& name : requiredScenes) {
        if (!named(name)) return refused("it has no scene '" + name + "'");
    }

    if (std::string why = scenesOf(entries, body, checks.lazy, owner, content, o.packedScenes); !why.empty())
        return refused(why);
    o.content = std::move(content);
    return o;
}

}  // namespace

}  // namespace haulroad
