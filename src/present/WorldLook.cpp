/*
 * Turns a TOML file into the rules for dressing the levels, and finds the rule that fits a scene
 * object. WorldLook::read takes the sky, snow, UI, look and props sections in turn and fetches
 * most values through a Reader, which notes what it cannot use in the caller's problem list and
 * carries on. A flawed file therefore still yields a WorldLook, with defaults where values were
 * refused. match() later walks the look rules in file order.
 */
#include "present/WorldLook.h"
#include "platform/services/TomlText.h"

#include <toml++/toml.h>

#include <cmath>

#include "platform/engine/Collider.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "present/ModelLibrary.h"

namespace haulroad::present {
namespace {

// Typed access to the tables of one file. A missing key quietly gives the fallback, or an empty
// list for models; a key with an unusable value is also reported. problems_ refers to the caller's
// vector, which must outlive the Reader.
class Reader {
  public:
    Reader(std::string file, std::vector<std::string>& problems)
        : file_(std::move(file)), problems_(problems) {}

    void problem(const std::string& where, const std::string& what) {
        problems_.push_back(file_ + ": " + where + ": " + what);
    }

    std::string text(const toml::table& t, const char* key, const std::string& where,
                     std::string fallback = {}) {
        const toml::node* n = t.get(key);
        if (!n) return fallback;
        if (auto s = n->value<std::string>()) return *s;
        problem(where, std::string(key) + " must be a string");
        return fallback;
    }

    float number(const toml::table& t, const char* key, const std::string& where, float fallback, float lo,
                 float hi) {
        const toml::node* n = t.get(key);
        if (!n) return fallback;
        const std::optional<double> v = n->value<double>();
        // The finite check is needed for NaN, which TOML can express: both range comparisons are
        // false for it, so it would otherwise pass. Whole numbers are accepted too, as toml++
        // converts them to double.
        if (!v || !std::isfinite(*v) || *v < lo || *v > hi) {
            problem(where, std::string(key) + " must be a number from " + std::to_string(lo) + " to " +
                               std::to_string(hi) + "; " + std::to_string(fallback) + " is used");
            return fallback;
        }
        return static_cast<float>(*v);
    }

    Vec3 colour(const toml::table& t, const char* key, const std::string& where, Vec3 fallback) {
        const toml::node* n = t.get(key);
        if (!n) return fallback;
        const toml::array* a = n->as_array();
        Vec3 c;
        float* parts[] = {&c.x, &c.y, &c.z};
        // All three parts must be good or the whole colour is refused: [0.2, 0.5, 1.5] gives the
        // fallback, not a mix of the two. The test for a null array comes first because the value
        // may not be a list.
        bool ok = a && a->size() == 3;
        for (std::size_t i = 0; ok && i < 3; ++i) {
            const std::optional<double> v = (*a)[i].value<double>();
            ok = v && *v >= 0 && *v <= 1;
            if (ok) *parts[i] = static_cast<float>(*v);
        }
        if (!ok) {
            problem(where, std::string(key) + " must be three numbers from 0 to 1 (red, green, blue)");
            return fallback;
        }
        return c;
    }

    // Unlike a colour, a list survives a bad entry: the unknown name is reported and skipped, and
    // the others keep their order.
    std::vector<std::string> models(const toml::table& t, const char* key, const std::string& where) {
        std::vector<std::string> out;
        const toml::node* n = t.get(key);
        if (!n) return out;
        const toml::array* a = n->as_array();
        if (!a) {
            problem(where, std::string(key) + " must be a list of model names");
            return out;
        }
        for (const toml::node& e : *a) {
            const std::optional<std::string> s = e.value<std::string>();
            if (s && ModelLibrary::knows(*s)) {
                out.push_back(*s);
            } else {
                problem(where,
                        std::string(key) + " names " + (s ? "'" + *s + "', which is no model" : "no model"));
            }
        }
        return out;
    }

  private:
    std::string file_;
    std::vector<std::string>& problems_;
};

// sky comes in holding the defaults, and each key found replaces one of them. Without a table it
// goes back unchanged.
SkyLook readSky(Reader& in, const toml::table* t, const std::string& where, SkyLook sky) {
    if (!t) return sky;
    sky.zenith = in.colour(*t, "zenith", where, sky.zenith);
    sky.horizon = in.colour(*t, "horizon", where, sky.horizon);
    sky.fogStart = in.number(*t, "fog_start", where, sky.fogStart, 0, 5000);
    sky.fogEnd = in.number(*t, "fog_end", where, sky.fogEnd, 1, 5000);
    // Each distance can be within its own range and the pair still be reversed. A start of 300
    // with an end of 200 is reported and the end becomes 400, which keeps the fog's depth above
    // zero.
    if (sky.fogEnd <= sky.fogStart) {
        in.problem(where, "fog_end must lie beyond fog_start");
        sky.fogEnd = sky.fogStart + 100;
    }
    return sky;
}

}  // namespace

// The first rule that fits wins, so a specific rule must stand before a general one. An empty
// condition is not tested, so a rule without conditions fits every object and hides all rules
// after it. r and c may be null; a rule that asks for a material or a trigger then does not fit.
const LookRule* WorldLook::match(const SceneObject& o, const Renderer* r, const Collider* c) const {
    for (const LookRule& rule : looks) {
        if (!rule.component.empty() && !o.componentNamed(rule.component)) continue;
        if (!rule.tag.empty() && o.tag() != rule.tag) continue;
        if (!rule.material.empty() && !(r && r->sharedMaterial && r->sharedMaterial->name() == rule.material))
            continue;
        // An unset trigger asks nothing. Set to false it still needs a collider, one that is no
        // trigger, so an object without a collider fits neither value.
        if (rule.trigger && !(c && c->isTrigger() == *rule.trigger)) continue;
        return &rule;
    }
    return nullptr;
}

WorldLook WorldLook::read(const std::filesystem::path& file, std::vector<std::string>& problems) {
    WorldLook look;
    toml::table root;
    try {
        root = parseTomlFile(file);
    } catch (const toml::parse_error& e) {
        problems.push_back(file.string() + ": " + std::string(e.description()) +
                           "; the levels are drawn without their dressing");
        return look;
    }
    Reader in(file.string(), problems);
    // Looking up a missing section gives an empty view in toml++, and as_table() then gives null,
    // which readSky takes as "keep the defaults".
    look.summer = readSky(in, root["sky"]["summer"].as_table(), "[sky.summer]", look.summer);
    look.winter = readSky(in, root["sky"]["winter"].as_table(), "[sky.winter]", look.winter);
    if (const toml::table* snow = root["snow"].as_table())
        look.snowflakes = static_cast<int>(in.number(*snow, "flakes", "[snow]", 600, 0, 5000));

    if (const toml::table* ui = root["ui"].as_table()) look.buttonTexture = in.text(*ui, "button", "[ui]");

    if (const toml::array* rules = root["look"].as_array()) {
        for (std::size_t i = 0; i < rules->size(); ++i) {
            // Counted from 1 in the file's order, including entries that are skipped, so the
            // number in a message matches the entry's place in the file.
            const std::string where = "look " + std::to_string(i + 1);
            const toml::table* t = (*rules)[i].as_table();
            if (!t) continue;
            LookRule rule;
            rule.component = in.text(*t, "component", where);
            rule.tag = in.text(*t, "tag", where);
            rule.material = in.text(*t, "material", where);
            if (const toml::node* n = t->get("trigger")) rule.trigger = n->value<bool>();
            rule.model = in.text(*t, "model", where);
            // Without the key the rule keeps its default; a value that cannot be read as a bool
            // counts as true.
            if (const toml::node* n = t->get("snow")) rule.snow = n->value<bool>().value_or(true);
            // The rule is dropped whole because, if kept, it could still win in match() and hide a
            // later rule that fits the same object.
            if (!ModelLibrary::knows(rule.model)) {
                in.problem(where, "model '" + rule.model + "' is no model; the rule is left out");
                continue;
            }
            look.looks.push_back(std::move(rule));
        }
    }
    if (const toml::array* rows = root["props"].as_array()) {
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const std::string where = "props " + std::to_string(i + 1);
            const toml::table* t = (*rows)[i].as_table();
            if (!t) continue;
            PropRule rule;
            rule.beside = in.text(*t, "beside", where, rule.beside);
            rule.minLength = in.number(*t, "min_length", where, rule.minLength, 0, 10000);
            rule.spacing = in.number(*t, "spacing", where, rule.spacing, 1, 1000);
            rule.nearest = in.number(*t, "nearest", where, rule.nearest, 0, 500);
            // The lower bound is the nearest value read just above, so the order of these two
            // lines matters: with nearest at 30, a farthest of 20 is reported and not taken.
            rule.farthest = in.number(*t, "farthest", where, rule.farthest, rule.nearest, 500);
            rule.summer = in.models(*t, "summer", where);
            rule.winter = in.models(*t, "winter", where);
            look.props.push_back(std::move(rule));
        }
    }
    return look;
}

}  // namespace haulroad::present
