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
#include <bit>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <system_error>

#include "platform/engine/Asset.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/InputFile.h"
#include "scenes/TomlFile.h"

namespace haulroad {
namespace {

static_assert(std::endian::native == std::endian::little,
              "the pack's words are written as they lie in memory");

constexpr std::string_view kMagic = "HAULPACK";
constexpr int kMaxDepth = 16;  // lists in lists: content writes one level

enum class ValueTag : std::uint8_t { None, Bool, Int, Float, String, Vec2, Vec3, Asset, List };
enum class DefTag : std::uint8_t { Literal, Ref, List };
enum ObjectFlags : std::uint8_t { kTag = 1, kActive = 2, kPosition = 4, kEuler = 8, kScale = 16 };

class Writer {
  public:
    void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void u32(std::uint32_t v) { raw(&v, 4); }
    void i32(std::int32_t v) { raw(&v, 4); }
    void u64(std::uint64_t v) { raw(&v, 8); }
    void f32(float v) { raw(&v, 4); }
    void count(std::size_t n) { u32(static_cast<std::uint32_t>(n)); }
    void str(std::string_view s) {
        count(s.size());
        out_.append(s);
    }
    void vec3(const Vec3& v) {
        f32(v.x);
        f32(v.y);
        f32(v.z);
    }
    std::string& bytes() { return out_; }

  private:
    void raw(const void* p, std::size_t n) { out_.append(static_cast<const char*>(p), n); }
    std::string out_;
};

class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool ok() const { return why_.empty(); }
    const std::string& why() const { return why_; }
    std::size_t left() const { return bytes_.size() - at_; }
    std::size_t at() const { return at_; }

    /// Records the first problem only; every later read fails at once.
    bool fail(std::string why) {
        if (why_.empty()) why_ = std::move(why);
        at_ = bytes_.size();
        return false;
    }

    bool u8(std::uint8_t& v, const char* what) { return raw(&v, 1, what); }
    bool u32(std::uint32_t& v, const char* what) { return raw(&v, 4, what); }
    bool i32(std::int32_t& v, const char* what) { return raw(&v, 4, what); }
    bool u64(std::uint64_t& v, const char* what) { return raw(&v, 8, what); }
    bool f32(float& v, const char* what) { return raw(&v, 4, what); }
    bool vec3(Vec3& v, const char* what) { return f32(v.x, what) && f32(v.y, what) && f32(v.z, what); }
    /// A count of items that take at least `least` bytes each: more than the bytes left can hold
    /// is refused before anything is allocated for them.
    bool count(std::size_t& n, std::size_t least, const char* what) {
        std::uint32_t v = 0;
        if (!u32(v, what)) return false;
        if (v > left() / least)
            return fail(std::string(what) + " count " + std::to_string(v) + " at byte " +
                        std::to_string(at_ - 4) + " is more than the " + std::to_string(left()) +
                        " bytes left can hold");
        n = v;
        return true;
    }
    bool view(std::string_view& out, std::size_t n, const char* what) {
        if (left() < n)
            return fail("truncated: " + std::string(what) + " at byte " + std::to_string(at_) +
                        " runs past the end");
        out = bytes_.substr(at_, n);
        at_ += n;
        return true;
    }
    bool str(std::string& s, const char* what) {
        std::size_t n = 0;
        if (!count(n, 1, what)) return false;
        s.assign(bytes_.substr(at_, n));
        at_ += n;
        return true;
    }

  private:
    bool raw(void* p, std::size_t n, const char* what) {
        if (left() < n)
            return fail("truncated: " + std::string(what) + " at byte " + std::to_string(at_) +
                        " runs past the end");
        std::memcpy(p, bytes_.data() + at_, n);
        at_ += n;
        return true;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
    std::string why_;
};

// --- encoding -----------------------------------------------------------------------------------

class SceneEncoder {
  public:
    explicit SceneEncoder(const SceneDef& scene) : scene_(scene) {}

    bool encode(Writer& w, std::string& why) {
        // File names first, in the order the objects meet them.
        for (const ObjectDef& o : scene_.objects) {
            fileIndex(o.pos.file);
            for (const ComponentDef& c : o.components) {
                fileIndex(c.pos.file);
                for (const FieldDef& f : c.fields) fileIndex(f.pos.file);
                for (const BindingDef& b : c.onClick) fileIndex(b.pos.file);
            }
        }
        w.str(scene_.name);
        w.str(scene_.file);
        w.count(files_.size());
        for (const std::string& f : files_) w.str(f);
        w.count(scene_.objects.size());
        for (const ObjectDef& o : scene_.objects) {
            w.str(o.name);
            w.i32(o.parent);
            w.u8(static_cast<std::uint8_t>((o.tag ? kTag : 0) | (o.active ? kActive : 0) |
                                           (o.position ? kPosition : 0) | (o.euler ? kEuler : 0) |
                                           (o.scale ? kScale : 0)));
            if (o.tag) w.str(*o.tag);
            if (o.position) w.vec3(*o.position);
            if (o.euler) w.vec3(*o.euler);
            if (o.scale) w.vec3(*o.scale);
            pos(w, o.pos);
            w.count(o.components.size());
            for (const ComponentDef& c : o.components) {
                if (!c.type) {
                    why = "a component of '" + scene_.pathOf(index(o)) + "' has no type";
                    return false;
                }
                w.str(c.type->name);
                w.u8(c.enabled ? (*c.enabled ? 2 : 1) : 0);
                pos(w, c.pos);
                w.count(c.fields.size());
                for (const FieldDef& f : c.fields) {
                    w.str(f.name);
                    pos(w, f.pos);
                    if (!def(w, f.value, why)) {
                        why = c.type->name + "." + f.name + ": " + why;
                        return false;
                    }
                }
                w.count(c.onClick.size());
                for (const BindingDef& b : c.onClick) {
                    w.i32(b.target);
                    w.str(b.component);
                    w.str(b.operation);
                    if (!value(w, b.argument, why)) return false;
                    pos(w, b.pos);
                }
            }
        }
        return true;
    }

  private:
    int index(const ObjectDef& o) const { return static_cast<int>(&o - scene_.objects.data()); }

    std::uint32_t fileIndex(const std::string& file) {
        auto [it, added] = fileIndices_.emplace(file, static_cast<std::uint32_t>(files_.size()));
        if (added) files_.push_back(file);
        return it->second;
    }
    void pos(Writer& w, const SourcePos& p) {
        w.u32(fileIndex(p.file));
        w.i32(p.line);
    }

    static bool value(Writer& w, const Value& v, std::string& why) {
        if (v.is<std::monostate>()) {
            w.u8(static_cast<std::uint8_t>(ValueTag::None));
        } else if (auto b = v.as<bool>()) {
            w.u8(static_cast<std::uint8_t>(ValueTag::Bool));
            w.u8(*b ? 1 : 0);
        } else if (auto i = v.as<std::int32_t>()) {
            w.u8(static_cast<std::uint8_t>(ValueTag::Int));
            w.i32(*i);
        } else if (auto f = v.as<float>()) {
            w.u8(static_cast<std::uint8_t>(ValueTag::Float));
            w.f32(*f);
        } else if (auto s = v.as<std::string>()) {
            w.u8(static_cast<std::uint8_t>(ValueTag::String));
            w.str(*s);
        } else if (auto v2 = v.as<Vec2>()) {
            w.u8(static_cast<std::uint8_t>(ValueTag::Vec2));
            w.f32(v2->x);
            w.f32(v2->y);
        } else if (auto v3 = v.as<Vec3>()) {
            w.u8(static_cast<std::uint8_t>(ValueTag::Vec3));
            w.vec3(*v3);
        } else if (auto a = v.as<AssetValue>()) {
            if (!a->asset) {
                why = "an asset value names no asset";
                return false;
            }
            w.u8(static_cast<std::uint8_t>(ValueTag::Asset));
            w.str(a->asset->name());
        } else if (auto l = v.as<ValueList>()) {
            w.u8(static_cast<std::uint8_t>(ValueTag::List));
            w.count(l->size());
            for (const Value& item : *l) {
                if (!value(w, item, why)) return false;
            }
        } else {
            why = std::string("a value of kind ") + v.kindName() + " cannot be packed";
            return false;
        }
        return true;
    }

    static bool def(Writer& w, const ValueDef& v, std::string& why) {
        switch (v.kind) {
            case ValueDef::Kind::Literal:
                w.u8(static_cast<std::uint8_t>(DefTag::Literal));
                return value(w, v.literal, why);
            case ValueDef::Kind::Ref:
                w.u8(static_cast<std::uint8_t>(DefTag::Ref));
                w.i32(v.target);
                return true;
            case ValueDef::Kind::List:
                w.u8(static_cast<std::uint8_t>(DefTag::List));
                w.count(v.items.size());
                for (const ValueDef& item : v.items) {
                    if (!def(w, item, why)) return false;
                }
                return true;
        }
        why = "a value definition of an unknown kind";
        return false;
    }

    const SceneDef& scene_;
    std::vector<std::string> files_;
    std::map<std::string, std::uint32_t> fileIndices_;
};

// --- decoding -----------------------------------------------------------------------------------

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
    std::string text;
    if (std::string why = InputFile::read(root / file.rel, TomlFile::kMaxFileBytes, "a content file", text);
        !why.empty())
        return "out of date: " + file.rel + (why == "does not exist" ? " is gone" : " " + why);
    if (text.size() != file.size || hashBytes(text) != file.hash)
        return "out of date: " + file.rel + " changed since the pack was made";
    return {};
}

}  // namespace

std::string ContentPack::encodeScene(const SceneDef& scene) {
    Writer w;
    std::string why;
    if (!SceneEncoder(scene).encode(w, why)) return {};
    return std::move(w.bytes());
}

std::optional<std::string> ContentPack::encode(const Content& content, std::string& why) {
    Writer body;
    // A file included twice was read twice; once is enough to check it.
    std::vector<const SourceFile*> sources;
    for (const SourceFile& s : content.sources) {
        bool seen = false;
        for (const SourceFile* t : sources) seen = seen || t->rel == s.rel;
        if (!seen) sources.push_back(&s);
    }
    body.count(sources.size());
    for (const SourceFile* s : sources) {
        body.str(s->rel);
        body.u64(s->size);
        body.u64(s->hash);
    }
    body.str(content.firstScene);
    body.str(content.catalogueFile);
    body.count(content.scenes.size());
    for (const SceneDef& s : content.scenes) {
        Writer scene;
        if (!SceneEncoder(s).encode(scene, why)) {
            why = "scene " + s.name + ": " + why;
            return std::nullopt;
        }
        body.str(s.name);
        body.str(scene.bytes());
    }
    if (body.bytes().size() > kMaxPackBytes - kHeaderBytes) {
        why = "the pack would be larger than " + InputFile::sizeText(kMaxPackBytes);
        return std::nullopt;
    }
    Writer w;
    w.bytes().append(kMagic);
    w.u32(kFormatVersion);
    w.u64(typesFingerprint());
    w.u64(hashBytes(body.bytes()));
    w.count(body.bytes().size());
    w.bytes().append(body.bytes());
    return std::move(w.bytes());
}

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

ContentPack::Opened ContentPack::decode(std::string_view bytes, const std::filesystem::path& root,
                                        Checks checks, const std::vector<std::string>& requiredScenes) {
    // Another kind of file is named as such, however short; a pack cut short is truncated.
    if (bytes.substr(0, kMagic.size()) != kMagic.substr(0, std::min(bytes.size(), kMagic.size())))
        return refused("not a content pack (no pack header)");
    if (bytes.size() < kHeaderBytes)
        return refused("truncated: " + std::to_string(bytes.size()) + " bytes, less than a pack's header");
    Reader header(bytes.substr(kMagic.size(), kHeaderBytes - kMagic.size()));
    std::uint32_t version = 0, bodySize = 0;
    std::uint64_t fingerprint = 0, seal = 0;
    header.u32(version, "the format version");
    header.u64(fingerprint, "the types fingerprint");
    header.u64(seal, "the body hash");
    header.u32(bodySize, "the body size");
    if (version != kFormatVersion)
        return refused("format version " + std::to_string(version) + ", this program reads version " +
                       std::to_string(kFormatVersion));
    if (fingerprint != typesFingerprint())
        return refused("made for other types (a class, field, range or operation has changed since)");
    const std::string_view body = bytes.substr(kHeaderBytes);
    if (body.size() != bodySize)
        return refused((body.size() < bodySize ? "truncated: its body has " : "damaged: its body has ") +
                       std::to_string(body.size()) + " bytes, the header says " + std::to_string(bodySize));
    if (checks.seal && hashBytes(body) != seal) return refused("damaged: its bytes do not match their hash");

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
    struct Entry {
        std::string name;
        std::string_view bytes;
    };
    std::vector<Entry> entries(nscenes);
    for (Entry& e : entries) {
        std::size_t size = 0;
        if (!r.str(e.name, "a scene's name") || !r.count(size, 1, "a scene's byte") ||
            !r.view(e.bytes, size, "a scene"))
            return refused(r.why());
    }
    if (r.left() > 0) return refused("damaged: " + std::to_string(r.left()) + " bytes after the last scene");
    auto named = [&entries](const std::string& name) {
        for (const Entry& e : entries) {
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
    if (checks.lazy) {
        // The bytes stay, shared by the scenes, until the last of them is decoded and let go.
        auto kept = std::make_shared<const std::string>(body);
        auto assets = std::make_shared<const AssetCatalogue>(content.assets);
        for (const Entry& e : entries) {
            const auto offset = static_cast<std::size_t>(e.bytes.data() - body.data());
            o.packedScenes.push_back(
                {e.name, [kept, assets, offset, size = e.bytes.size(), name = e.name](std::string& why) {
                     return decodeScene(std::string_view(*kept).substr(offset, size), name, *assets, why);
                 }});
        }
    } else {
        for (const Entry& e : entries) {
            std::string why;
            std::shared_ptr<const SceneDef> scene = decodeScene(e.bytes, e.name, content.assets, why);
            if (!scene) return refused(why);
            content.scenes.push_back(*scene);
        }
    }
    o.content = std::move(content);
    return o;
}

std::uint64_t ContentPack::typesFingerprint() {
    std::string d;
    auto add = [&d](std::string_view s) {
        d.append(s);
        d.push_back('\0');
    };
    for (const TypeInfo* t : TypeRegistry::global().all()) {
        add(t->name);
        add(t->make ? "make" : "-");
        for (const FieldInfo& f : t->fields) {
            add(f.name);
            add(f.typeName);
            add(f.readOnly ? "ro" : "rw");
            add(f.range.describe());
        }
        add("|");
        for (const OperationInfo& o : t->operations) {
            add(o.name);
            add(argKindName(o.arg));
        }
        add("|");
        for (const StaticInfo& s : t->statics) {
            add(s.name);
            add(s.typeName);
            add(s.range.describe());
        }
        add("||");
    }
    return hashBytes(d);
}

std::string ContentPack::write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::path temp = path;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write " + temp.string();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return "cannot write " + temp.string();
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return "cannot move the pack to " + path.string() + ": " + ec.message();
    }
    return {};
}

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
