// The content pack's encoder: checked content into the pack's bytes (the format is described in
// ContentPack.cpp), the types fingerprint that ties a pack to this program, and writing a pack file.
#include <fstream>
#include <map>
#include <system_error>

#include "platform/engine/Asset.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Material.h"
#include "platform/engine/TerrainData.h"
#include "platform/engine/Texture.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/InputFile.h"
#include "scenes/ContentPack.h"
#include "scenes/PackBytes.h"

namespace haulroad {
namespace {

using namespace pack;

// Turns one scene into the pack's bytes in two passes over its objects. The first gathers every
// file name that a position mentions, and the second writes the scene's name and file, the table
// of gathered names, then the objects with their components, fields and click bindings, where a
// position is an index into that table. An encoder serves a single scene, because the table stays
// filled after encode().
class SceneEncoder {
  public:
    explicit SceneEncoder(const SceneDef& scene) : scene_(scene) {}

    // Returns false with `why` set at the first thing that cannot be written. What was written up
    // to then stays in `w`, so the caller has to drop the writer after a failure.
    bool encode(Writer& w, std::string& why) {
        // File names first, in the order the objects meet them.
        for (const ObjectDef& o : scene_.objects) {
            // This pass must visit every position that the second pass hands to pos(). The table
            // is written before the objects, so a name first met later would get an index beyond
            // the table's end. Add any new position to both passes.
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
            // The flag byte tells which optional values follow, in the order tag, position, euler,
            // scale. An object with just a tag and a scale sets kTag and kScale and is followed by
            // those two values; kActive carries no value of its own.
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
                // Three states in one byte: 0 when `enabled` was not given, 1 for false, 2 for
                // true.
                w.u8(c.enabled ? (*c.enabled ? 2 : 1) : 0);
                pos(w, c.pos);
                w.count(c.fields.size());
                for (const FieldDef& f : c.fields) {
                    w.str(f.name);
                    pos(w, f.pos);
                    if (!def(w, f.value, why)) {
                        // Puts the place in front of the reason from def(), as in "Type.field:
                        // reason"; ContentPack::encode() then adds the scene's name before that.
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
    // The index comes from the object's address, so `o` must refer to an element of scene_.objects
    // itself. The loop in encode() takes its objects by reference for this; a copy would give a
    // meaningless number.
    int index(const ObjectDef& o) const { return static_cast<int>(&o - scene_.objects.data()); }

    // Gives a file name its place in files_, adding it on first sight. The size is taken before
    // the name is appended, so it equals the new slot: "a", "b", "a" give 0, 1, 0.
    std::uint32_t fileIndex(const std::string& file) {
        auto [it, added] = fileIndices_.emplace(file, static_cast<std::uint32_t>(files_.size()));
        if (added) files_.push_back(file);
        return it->second;
    }
    void pos(Writer& w, const SourcePos& p) {
        w.u32(fileIndex(p.file));
        w.i32(p.line);
    }

    // Writes a tag byte for the kind, then its payload; a list writes its count and calls this
    // again for each item. An item that cannot be written fails the whole list.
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
            // Only the asset's name is written, not its data. ContentPack::encode() puts the
            // catalogue ahead of the scenes, so the names are listed before they are used.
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

    // Writes how a field gets its value: a literal goes through value(), a reference is stored as
    // its target number, and a list recurses, so it may mix literals, references and further
    // lists.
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
        // Reached only when `kind` matches none of the cases above, since each of them returns.
        why = "a value definition of an unknown kind";
        return false;
    }

    // Held by reference, so the scene must outlive the encoder.
    const SceneDef& scene_;
    // The names in index order, as they are written; fileIndices_ maps each name back to its place
    // here.
    std::vector<std::string> files_;
    std::map<std::string, std::uint32_t> fileIndices_;
};

void stamp(Writer& w, const FileStamp& s, bool settled) {
    w.u8(settled ? 1 : 0);
    w.u64(s.device);
    w.u64(s.inode);
    w.u64(s.size);
    // The cast keeps all 64 bits, so a negative time survives: -1 is written as 2^64 - 1 and gives
    // -1 again when cast back.
    w.u64(static_cast<std::uint64_t>(s.modifiedNs));
    w.u64(static_cast<std::uint64_t>(s.changedNs));
}

// The catalogue as it was read: what a run would learn from its file and the clips and textures.
bool encodeCatalogue(Writer& w, const AssetCatalogue& catalogue, std::string& why) {
    // The assets are sorted into four groups first because each group is written behind its count.
    // The pointers refer into `catalogue`, which must stay unchanged until the end of this
    // function.
    std::vector<std::pair<const AudioClip*, const AssetCatalogue::AssetFile*>> clips;
    std::vector<std::pair<const Texture*, const AssetCatalogue::AssetFile*>> textures;
    std::vector<const Material*> materials;
    std::vector<std::pair<std::string, const AssetCatalogue::TerrainPaint*>> terrains;
    for (const auto& [name, asset] : catalogue.all()) {
        const auto file = catalogue.files().find(name);
        const AssetCatalogue::AssetFile* f = file == catalogue.files().end() ? nullptr : &file->second;
        // A clip or texture counts only with an entry in files(), since its path and stamp are
        // written too. Without one it falls through to the later tests and, matching none, fails
        // the encoding.
        if (const auto* clip = dynamic_cast<const AudioClip*>(asset.get()); clip && f) {
            clips.emplace_back(clip, f);
        } else if (const auto* texture = dynamic_cast<const Texture*>(asset.get()); texture && f) {
            textures.emplace_back(texture, f);
        } else if (const auto* material = dynamic_cast<const Material*>(asset.get())) {
            materials.push_back(material);
        } else if (const auto paint = catalogue.terrainPaints().find(name);
                   paint != catalogue.terrainPaints().end() &&
                   dynamic_cast<const TerrainData*>(asset.get())) {
            terrains.emplace_back(name, &paint->second);
        } else {
            why = "the asset '" + name + "' is of a kind a pack cannot hold";
            return false;
        }
    }
    w.count(clips.size());
    for (const auto& [clip, file] : clips) {
        w.str(clip->name());
        w.str(file->rel);
        w.f32(clip->length());
        // The channels and sample rate are written even without a format, as zeros, so each clip
        // record has the same fields; the byte before them tells whether they mean anything.
        w.u8(clip->format() ? 1 : 0);
        w.i32(clip->format() ? clip->format()->channels : 0);
        w.i32(clip->format() ? clip->format()->sampleRate : 0);
        stamp(w, file->stamp, file->settled);
    }
    w.count(textures.size());
    for (const auto& [texture, file] : textures) {
        w.str(texture->name());
        w.str(file->rel);
        stamp(w, file->stamp, file->settled);
    }
    w.count(materials.size());
    for (const Material* m : materials) {
        w.str(m->name());
        const std::vector<std::string> properties = m->properties();
        w.count(properties.size());
        for (const std::string& p : properties) {
            const std::shared_ptr<Texture> t = m->texture(p);
            w.str(p);
            // A property without a texture still gets its pair of strings, which keeps the pairs
            // in step with the count written above.
            w.str(t ? t->name() : "");
        }
    }
    w.count(terrains.size());
    for (const auto& [name, paint] : terrains) {
        w.str(name);
        w.i32(paint->resolution);
        w.i32(paint->layers);
        auto weights = [&w](const std::vector<float>& v) {
            w.count(v.size());
            for (float x : v) w.f32(x);
        };
        weights(paint->fill);
        w.count(paint->strokes.size());
        for (const AssetCatalogue::TerrainPaint::Stroke& st : paint->strokes) {
            for (std::int64_t c : {st.i0, st.j0, st.i1, st.j1}) w.i32(static_cast<std::int32_t>(c));
            weights(st.weights);
        }
    }
    return true;
}

}  // namespace

// Returns an empty string when the scene cannot be encoded; the reason is not passed on.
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
        // Compares by relative path and keeps the first entry, in reading order: a, b, a leaves a,
        // b.
        for (const SourceFile* t : sources) seen = seen || t->rel == s.rel;
        if (!seen) sources.push_back(&s);
    }
    body.count(sources.size());
    for (const SourceFile* s : sources) {
        body.str(s->rel);
        body.u64(s->size);
        body.u64(s->hash);
        stamp(body, s->stamp, s->settled);
    }
    body.str(content.firstScene);
    body.str(content.catalogueFile);
    if (!encodeCatalogue(body, content.assets, why)) return std::nullopt;
    body.count(content.scenes.size());
    for (const SceneDef& s : content.scenes) {
        // Each scene is encoded into a writer of its own and added as one string with its name
        // beside it, so a reader can take the bytes whole and decode them later. Its file table is
        // its own too, so no scene depends on another.
        Writer scene;
        if (!SceneEncoder(s).encode(scene, why)) {
            why = "scene " + s.name + ": " + why;
            return std::nullopt;
        }
        body.str(s.name);
        body.str(scene.bytes());
    }
    // The header is 32 bytes, so the body may have at most 16777216 - 32 = 16777184 bytes; exactly
    // that many still passes.
    if (body.bytes().size() > kMaxPackBytes - kHeaderBytes) {
        why = "the pack would be larger than " + InputFile::sizeText(kMaxPackBytes);
        return std::nullopt;
    }
    // The header is built last because it holds the body's hash and size. The order and widths
    // must add up to kHeaderBytes: 8 + 4 + 8 + 8 + 4. The hash covers the body alone.
    Writer w;
    w.bytes().append(kMagic);
    w.u32(kFormatVersion);
    w.u64(typesFingerprint());
    w.u64(hashBytes(body.bytes()));
    w.count(body.bytes().size());
    w.bytes().append(body.bytes());
    return std::move(w.bytes());
}

std::uint64_t ContentPack::typesFingerprint() {
    std::string d;
    // Ends each piece with a zero byte so that neighbours cannot run together: "ab", "c" and "a",
    // "bc" would otherwise give the same text.
    auto add = [&d](std::string_view s) {
        d.append(s);
        d.push_back('\0');
    };
    // Order counts: the same types, fields or operations listed in another order give another
    // fingerprint. The bars mark where fields, operations and a whole type end, so an entry moved
    // from one list to the next changes the result.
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
    // Appends to the file name, so "content.pack" becomes "content.pack.part" in the same
    // directory. That keeps the rename below within one directory.
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write " + temp.string();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the check because the stream buffers its output: a full disk may show only
        // when the last bytes are flushed.
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return "cannot write " + temp.string();
        }
    }
    std::error_code ec;
    // Done only after the temporary file is complete and closed; until then a pack already at
    // `path` stays as it was.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return "cannot move the pack to " + path.string() + ": " + ec.message();
    }
    return {};
}

}  // namespace haulroad
