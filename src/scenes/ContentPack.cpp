// The content pack's format (all integers little-endian, strings as a u32 length and the bytes):
//
//   header   "HAULPACK", u32 format version, u64 types fingerprint, u64 hash of the body,
//            u32 size of the body
//   body     u32 count of source files, each: string path, u64 size, u64 hash of its bytes
//            string first scene, string catalogue file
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

#include <algorithm>
#include <system_error>

#include "platform/engine/Asset.h"
#include "platform/engine/TypeInfo.h"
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

ContentPack::Opened refused(std::string why) {
    ContentPack::Opened o;
    o.why = std::move(why);
    return o;
}

// The current bytes of `file` under `root` against what the pack was made from.
std::string changed(const std::filesystem::path& root, const SourceFile& file) {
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

// A scene as the pack lists it: its name and where its bytes lie in the body.
struct PackEntry {
    std::string name;
    std::string_view bytes;
};

// Decodes every scene into `content`, or (lazy) leaves each in the body's bytes until it is first
// loaded; returns why a scene does not decode.
std::string scenesOf(const std::vector<PackEntry>& entries, std::string_view body, bool lazy,
                     Content& content, std::vector<ContentPack::PackedScene>& packed) {
    if (lazy) {
        // The bytes stay, shared by the scenes, until the last of them is decoded and let go.
        auto kept = std::make_shared<const std::string>(body);
        auto assets = std::make_shared<const AssetCatalogue>(content.assets);
        for (const PackEntry& e : entries) {
            const auto offset = static_cast<std::size_t>(e.bytes.data() - body.data());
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
    return decode(bytes, root, checks, requiredScenes);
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
    std::string headerWhy;
    const std::optional<std::string_view> sealed = ContentPack::body(bytes, checks.seal, headerWhy);
    if (!sealed) return refused(headerWhy);
    const std::string_view body = *sealed;
    Reader r(body);
    Content content;
    content.root = root;
    std::size_t nsources = 0;
    if (!r.count(nsources, 20, "source file")) return refused(r.why());
    content.sources.resize(nsources);
    for (SourceFile& s : content.sources) {
        if (!r.str(s.rel, "a source file's path") || !r.u64(s.size, "a source file's size") ||
            !r.u64(s.hash, "a source file's hash"))
            return refused(r.why());
    }
    if (checks.sources) {
        for (const SourceFile& s : content.sources) {
            if (std::string why = changed(root, s); !why.empty()) return refused(why);
        }
    }
    if (!r.str(content.firstScene, "the first scene") || !r.str(content.catalogueFile, "the catalogue file"))
        return refused(r.why());

    // The catalogue comes from its files every time (clips are decoded to learn their length); a
    // problem there is the content loader's to report.
    std::vector<ContentError> errors;
    content.assets.load(root, content.catalogueFile, errors);
    if (!errors.empty())
        return refused("the asset catalogue " + content.catalogueFile + " has problems (" +
                       errors.front().text() + ")");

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

    Opened o;
    if (std::string why = scenesOf(entries, body, checks.lazy, content, o.packedScenes); !why.empty())
        return refused(why);
    o.content = std::move(content);
    return o;
}

}  // namespace haulroad
