// Building the dump. Keys keep a fixed order so that dumps diff well between runs.
#include "app/StateDump.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "platform/engine/Asset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ImmediateUi.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Terrain.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/NumberText.h"
#include "platform/services/PrefsStore.h"

namespace haulroad::app {
namespace {

using Json = StateDump::Json;

// A float printed as its shortest form (0.1, not 0.10000000149011612); JSON has no NaN or infinity.
Json number(float f) {
    // The finite test comes first, so the text conversion below sees only real numbers; NaN and
    // infinity become null and the key stays in the dump.
    if (!std::isfinite(f)) return nullptr;
    // The short text is read back as a double, so the JSON holds the double nearest to 0.1.
    // Passing the float directly would widen it and print its rounding error.
    return std::strtod(shortestText(f).c_str(), nullptr);
}

// Times to the microsecond: frame deltas of 1/60 s would otherwise print as 16 digits of noise.
Json seconds(double d) {
    // For 1/60 s, 0.0166666... times 1e6 is 16666.67, which rounds to 16667 and is stored as
    // 0.016667.
    return std::isfinite(d) ? Json(std::round(d * 1e6) / 1e6) : Json(nullptr);
}

Json vec(Vec3 v) {
    return Json::array({number(v.x), number(v.y), number(v.z)});
}

// A material: its name, its main texture and the offset of each texture property.
Json material(const Material& m) {
    Json j;
    j["name"] = m.name();
    const auto main = m.mainTexture();
    // A material without a main texture still gets the key, with null, so every material entry has
    // the same shape.
    j["mainTexture"] = main ? Json(main->name()) : Json(nullptr);
    Json offsets = Json::object();
    for (const std::string& p : m.properties()) {
        const Vec2 o = m.textureOffset(p);
        offsets[p] = Json::array({number(o.x), number(o.y)});
    }
    j["offsets"] = std::move(offsets);
    return j;
}

// A splat map as its size, layer count and each layer's smallest, largest and mean weight.
Json splat(const TerrainData& d) {
    Json layers = Json::array();
    for (const TerrainData::LayerSummary& l : d.summary())
        layers.push_back(Json{{"min", number(l.min)}, {"max", number(l.max)}, {"mean", number(l.mean)}});
    return Json{
        {"data", d.name()}, {"size", d.resolution()}, {"layers", d.layers()}, {"weights", std::move(layers)}};
}

}  // namespace

std::string StateDump::text(const Json& json) {
    // Indents by two spaces and leaves non-ASCII text as it is. The library's default handler
    // throws on invalid UTF-8, so without `replace` one bad name would cost the whole dump.
    return json.dump(2, ' ', false, Json::error_handler_t::replace);
}

// Asks the value for one type after another and returns at the first that matches. A list calls
// back into this method for each item, so nested lists become nested arrays; a value matching none
// of the types ends as null.
Json StateDump::value(const Value& v) const {
    if (auto b = v.as<bool>()) return *b;
    if (auto i = v.as<std::int32_t>()) return *i;
    if (auto f = v.as<float>()) return number(*f);
    if (auto s = v.as<std::string>()) return *s;
    if (auto v2 = v.as<Vec2>()) return Json::array({number(v2->x), number(v2->y)});
    if (auto v3 = v.as<Vec3>()) return vec(*v3);
    // A reference is written as the object's path, not its contents. That keeps the output finite
    // when objects refer to each other; a reference to nothing is null.
    if (auto r = v.as<RefValue>()) return r->object ? Json(paths_.pathOf(*r->object)) : Json(nullptr);
    if (auto a = v.as<AssetValue>()) return a->asset ? Json(a->asset->name()) : Json(nullptr);
    if (auto l = v.as<ValueList>()) {
        Json out = Json::array();
        for (const Value& item : *l) out.push_back(value(item));
        return out;
    }
    return nullptr;
}

// Writes the object, then its live children through the same method, so one call yields the whole
// subtree. It does not test whether `o` itself is destroyed: callers filter that before calling.
Json StateDump::object(const SceneObject& o) const {
    Json j;
    j["name"] = o.name();
    j["path"] = paths_.pathOf(o);
    j["tag"] = o.tag();
    j["active"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    j["position"] = vec(o.position());
    j["euler"] = vec(o.eulerAngles());
    Json components = Json::array();
    for (const auto& c : o.allComponents()) {
        // Destroyed components can still be in the list, so they are passed over here before any
        // of their fields is read.
        if (c->isDestroyed()) continue;
        Json cj;
        cj["type"] = c->type().name;
        cj["enabled"] = c->enabled();
        Json fields = Json::object();
        // The type's field table drives this: each getter reads its field from this component and
        // value() turns the result into JSON, so a newly declared field shows up without a change
        // here.
        for (const FieldInfo& f : c->type().fields) fields[f.name] = value(f.get(*c));
        cj["fields"] = std::move(fields);
        // The key appears on renderers only. Null there means the renderer has no material of its
        // own, while a missing key means the component is no renderer.
        if (const auto* r = dynamic_cast<const Renderer*>(c.get()))
            cj["ownMaterial"] = r->hasOwnMaterial() ? material(*r->ownMaterial()) : Json(nullptr);
        // Same convention as for renderers: only terrains have the key, and null stands for a
        // terrain without current data.
        if (const auto* t = dynamic_cast<const Terrain*>(c.get()))
            cj["splat"] = t->currentData() ? splat(*t->currentData()) : Json(nullptr);
        components.push_back(std::move(cj));
    }
    j["components"] = std::move(components);
    Json children = Json::array();
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const SceneObject* c = o.child(i);
        if (c && !c->isDestroyed()) children.push_back(object(*c));
    }
    j["children"] = std::move(children);
    return j;
}

Json StateDump::prefs() const {
    Json out = Json::object();
    // Without a store the result is an empty object, so state() can write the `prefs` key in
    // either case.
    if (!prefs_) return out;
    for (const PrefsEntry& e : prefs_->entries()) {
        Json v = std::visit(
            [](const auto& x) -> Json {
                // Floats need number() for their short form and for null in place of NaN; the
                // other stored types convert to JSON as they are.
                if constexpr (std::is_same_v<std::decay_t<decltype(x)>, float>) {
                    return number(x);
                } else {
                    return x;
                }
            },
            e.value);
        out[e.key] = Json{{"type", std::string(prefsTypeName(e.type))}, {"value", std::move(v)}};
    }
    return out;
}

// Works in two stages: the walk gathers the materials found in fields and, separately, the
// renderers' own copies; the list is written afterwards. Filtering during the walk would miss a
// copy that a field mentions before its renderer is reached.
Json StateDump::materials() const {
    std::set<const Material*> own;
    // Sorted by name for a stable order. Each name maps to a list because different materials may
    // share one; those keep the order in which the walk met them.
    std::map<std::string, std::vector<const Material*>> byName;
    std::set<const Material*> seen;
    auto visit = [&](const SceneObject& o) {
        for (const auto& c : o.allComponents()) {
            if (c->isDestroyed()) continue;
            if (const auto* r = dynamic_cast<const Renderer*>(c.get()); r && r->hasOwnMaterial())
                own.insert(r->ownMaterial().get());
            for (const FieldInfo& f : c->type().fields) {
                // The value is kept in a local because `a` points into it.
                const Value v = f.get(*c);
                const auto* a = v.as<AssetValue>();
                const auto* m = a ? dynamic_cast<const Material*>(a->asset.get()) : nullptr;
                // Identity is the pointer, not the name: a material used by ten components is
                // listed once, while two materials with equal names are both listed.
                if (m && seen.insert(m).second) byName[m->name()].push_back(m);
            }
        }
    };
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
        // Returning here drops the whole subtree under a destroyed object, matching what object()
        // leaves out of the tree.
        if (o.isDestroyed()) return;
        visit(o);
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            if (const SceneObject* ch = o.child(i)) walk(*ch);
        }
    };
    for (const auto* roots : {&engine_.sceneRoots(), &engine_.persistentRoots()}) {
        for (const auto& r : *roots) walk(*r);
    }
    Json out = Json::array();
    for (const auto& [name, list] : byName) {
        for (const Material* m : list) {
            if (!own.count(m)) out.push_back(material(*m));
        }
    }
    return out;
}

Json StateDump::statics() const {
    Json out = Json::object();
    for (const TypeInfo* t : TypeRegistry::global().all()) {
        // Statics belong to the class, so the getter takes no object, and the type name is put
        // before the field name to keep equal field names of two classes apart.
        for (const StaticInfo& s : t->statics) out[t->name + "." + s.name] = value(s.get());
    }
    return out;
}

Json StateDump::journal() const {
    Json out = Json::array();
    for (const JournalEntry& e : journal_.entries()) {
        out.push_back(
            Json{{"frame", e.frame}, {"time", seconds(e.time)}, {"kind", e.kind}, {"text", e.text}});
    }
    return out;
}

Json StateDump::state() const {
    // The JSON type keeps insertion order, so the order of these assignments is the order of the
    // keys in the output.
    Json j;
    j["frame"] = engine_.frameCount();
    j["time"] = seconds(engine_.time());
    j["unscaledTime"] = seconds(engine_.unscaledTime());
    j["timeScale"] = number(engine_.timeScale());
    j["scene"] = engine_.activeSceneName();
    // The active scene is always listed first; the persistent objects count as a further scene
    // only when there are any.
    Json scenes = Json::array({engine_.activeSceneName()});
    if (!engine_.persistentRoots().empty()) scenes.push_back("(persistent)");
    j["scenes"] = std::move(scenes);
    Json objects = Json::array();
    for (const auto* roots : {&engine_.sceneRoots(), &engine_.persistentRoots()}) {
        for (const auto& r : *roots) {
            // object() leaves this test to its caller, so destroyed roots are dropped here.
            if (!r->isDestroyed()) objects.push_back(object(*r));
        }
    }
    j["objects"] = std::move(objects);
    j["materials"] = materials();
    j["prefs"] = prefs();
    j["statics"] = statics();
    j["journal"] = journal();
    j["immediate"] = immediate();
    return j;
}

Json StateDump::immediate() const {
    Json out = Json::array();
    for (const ImmediateButton& b : engine_.immediateUi().lastPass()) {
        out.push_back(Json{{"label", b.label},
                           {"x", number(b.x)},
                           {"y", number(b.y)},
                           {"w", number(b.w)},
                           {"h", number(b.h)}});
    }
    return out;
}

}  // namespace haulroad::app
