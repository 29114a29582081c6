#include "scenes/ContentLoader.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "scenes/ObjectPath.h"
#include "scenes/SceneInstantiator.h"
#include "scenes/TomlFile.h"

namespace haulroad {
namespace {

const std::string kContentDir = "content/";
const std::string kIndexFile = "content/content.toml";

// Reserved keys of an object table and of a component table; all other component keys are fields.
const std::set<std::string> kObjectKeys = {"path",  "tag",   "active",  "position",
                                           "euler", "scale", "include", "component"};

// A reference written in a file, resolved once the whole scene is read (it may point forward).
struct PendingRef {
    std::string path;
    int base = -1;
    SourcePos pos;
};

class SceneReader {
  public:
    SceneReader(const std::filesystem::path& root, const AssetCatalogue& assets,
                std::vector<ContentError>& errors)
        : root_(root), assets_(assets), errors_(errors) {}

    SceneDef read(const std::string& name, const std::string& rel) {
        scene_ = SceneDef{};
        scene_.name = name;
        scene_.file = rel;
        pending_.clear();
        readFile(rel, -1);
        resolveRefs();
        checkBindings();
        return std::move(scene_);
    }

  private:
    void error(const std::string& file, int line, std::string message) {
        errors_.push_back({file, line, std::move(message)});
    }
    void error(const SourcePos& pos, std::string message) { error(pos.file, pos.line, std::move(message)); }

    void readFile(const std::string& rel, int base) {
        if (std::find(includeStack_.begin(), includeStack_.end(), rel) != includeStack_.end()) {
            error(rel, 0, "the file includes itself (through " + includeStack_.back() + ")");
            return;
        }
        auto doc = TomlFile::parse(root_, rel, errors_);
        if (!doc) return;
        includeStack_.push_back(rel);
        for (auto&& [key, node] : *doc) {
            if (key.str() != "object")
                error(rel, TomlFile::line(node),
                      "unknown key '" + std::string(key.str()) + "' (a scene file holds [[object]] tables)");
        }
        if (const toml::node* objs = doc->get("object")) {
            const toml::array* arr = objs->as_array();
            if (!arr || !arr->is_array_of_tables()) {
                error(rel, TomlFile::line(*objs), "'object' must be an array of tables ([[object]])");
            } else {
                for (const toml::node& o : *arr) readObject(rel, base, *o.as_table());
            }
        }
        includeStack_.pop_back();
    }

    void readObject(const std::string& file, int base, const toml::table& t) {
        const SourcePos pos{file, TomlFile::line(t)};
        for (auto&& [key, node] : t) {
            if (!kObjectKeys.count(std::string(key.str())))
                error(file, TomlFile::line(node), "unknown object key '" + std::string(key.str()) + "'");
        }
        auto path = t["path"].value<std::string>();
        if (!path) {
            error(pos, "an object needs a path (a string such as \"Truck/CargoHolder\")");
            return;
        }
        std::string parentPath, name, why;
        if (!ObjectPath::splitLast(*path, parentPath, name, why)) {
            error(pos, why);
            return;
        }
        int parent = base;
        if (!parentPath.empty()) {
            ObjectPath::Result r = ObjectPath::resolve(scene_, base, parentPath);
            if (!r.why.empty()) {
                error(pos, "the parent of '" + *path + "' is not declared before it: " + r.why);
                return;
            }
            parent = r.index;
        } else if (path->front() == '/') {
            parent = -1;
        }
        ObjectDef d;
        d.name = name;
        d.parent = parent;
        d.pos = pos;
        if (const toml::node* n = t.get("tag")) {
            if (auto s = n->value<std::string>())
                d.tag = *s;
            else
                error(file, TomlFile::line(*n), "'tag' must be a string");
        }
        if (const toml::node* n = t.get("active")) {
            if (auto b = n->value<bool>())
                d.active = *b;
            else
                error(file, TomlFile::line(*n), "'active' must be true or false");
        }
        d.position = readVec3(file, t, "position");
        d.euler = readVec3(file, t, "euler");
        d.scale = readVec3(file, t, "scale");

        const int index = static_cast<int>(scene_.objects.size());
        if (const toml::node* comps = t.get("component")) {
            const toml::array* arr = comps->as_array();
            if (!arr || !arr->is_array_of_tables()) {
                error(file, TomlFile::line(*comps),
                      "'component' must be an array of tables ([[object.component]])");
            } else {
                for (const toml::node& c : *arr) {
                    if (auto cd = readComponent(file, base, *c.as_table()))
                        d.components.push_back(std::move(*cd));
                }
            }
        }
        scene_.objects.push_back(std::move(d));
        if (parent < 0) {
            scene_.roots.push_back(index);
        } else {
            scene_.objects[static_cast<std::size_t>(parent)].children.push_back(index);
        }

        if (const toml::node* inc = t.get("include")) {
            auto rel = inc->value<std::string>();
            if (!rel) {
                error(file, TomlFile::line(*inc), "'include' must name a file (relative to content/)");
            } else {
                const std::size_t before = errors_.size();
                readFile(kContentDir + *rel, index);
                // A missing or broken include is reported where it is included, too.
                if (errors_.size() > before && errors_[before].file == kContentDir + *rel &&
                    errors_[before].line == 0)
                    error(file, TomlFile::line(*inc), "cannot include '" + *rel + "'");
            }
        }
    }

    std::optional<Vec3> readVec3(const std::string& file, const toml::table& t, const char* key) {
        const toml::node* n = t.get(key);
        if (!n) return std::nullopt;
        auto v = readVecN(*n, 3);
        if (!v) {
            error(file, TomlFile::line(*n), std::string("'") + key + "' must be an array of three numbers");
            return std::nullopt;
        }
        return Vec3{(*v)[0], (*v)[1], (*v)[2]};
    }

    static std::optional<std::vector<float>> readVecN(const toml::node& n, std::size_t count) {
        const toml::array* a = n.as_array();
        if (!a || a->size() != count) return std::nullopt;
        std::vector<float> out;
        for (const toml::node& x : *a) {
            if (!x.is_number()) return std::nullopt;
            out.push_back(static_cast<float>(x.value<double>().value_or(0)));
        }
        return out;
    }

    // The kind a field's value must have, learnt from a fresh component of the type.
    std::string expectedKind(const TypeInfo& type, const FieldInfo& f) {
        auto& probe = probes_[type.name];
        if (!probe && type.make) probe = type.make();
        return probe ? f.get(*probe).kindName() : "none";
    }

    std::optional<ComponentDef> readComponent(const std::string& file, int base, const toml::table& t) {
        ComponentDef cd;
        cd.pos = {file, TomlFile::line(t)};
        auto typeName = t["type"].value<std::string>();
        if (!typeName) {
            error(cd.pos, "a component needs a type (a string such as \"Collider\")");
            return std::nullopt;
        }
        cd.type = TypeRegistry::global().find(*typeName);
        if (!cd.type) {
            error(file, TomlFile::line(*t.get("type")), "unknown component type '" + *typeName + "'");
            return std::nullopt;
        }
        if (!cd.type->make) {
            error(cd.pos, "the type '" + *typeName + "' cannot be added to an object");
            return std::nullopt;
        }
        for (auto&& [k, node] : t) {
            const std::string key(k.str());
            const int line = TomlFile::line(node);
            if (key == "type") continue;
            if (key == "enabled") {
                if (auto b = node.value<bool>())
                    cd.enabled = *b;
                else
                    error(file, line, "'enabled' must be true or false");
                continue;
            }
            if (key == "onClick") {
                readBindings(file, base, *cd.type, node, cd.onClick);
                continue;
            }
            const FieldInfo* f = cd.type->field(key);
            if (!f) {
                error(file, line, "unknown field '" + key + "' of " + *typeName);
                continue;
            }
            if (auto v = readValue(file, base, node, expectedKind(*cd.type, *f), *typeName + "." + key)) {
                cd.fields.push_back({key, std::move(*v), {file, line}});
            }
        }
        return cd;
    }

    void readBindings(const std::string& file, int base, const TypeInfo& type, const toml::node& node,
                      std::vector<BindingDef>& out) {
        if (type.name != "UiButton") {
            error(file, TomlFile::line(node), "only a UiButton takes onClick bindings");
            return;
        }
        const toml::array* arr = node.as_array();
        if (!arr) {
            error(file, TomlFile::line(node),
                  "'onClick' must be a list of { target, component, operation, argument }");
            return;
        }
        for (const toml::node& b : *arr) {
            const int line = TomlFile::line(b);
            const toml::table* bt = b.as_table();
            auto target = bt ? (*bt)["target"].value<std::string>() : std::nullopt;
            auto comp = bt ? (*bt)["component"].value<std::string>() : std::nullopt;
            auto op = bt ? (*bt)["operation"].value<std::string>() : std::nullopt;
            if (!target || !comp || !op) {
                error(file, line, "a binding needs target, component and operation (strings)");
                continue;
            }
            BindingDef d;
            d.component = *comp;
            d.operation = *op;
            d.pos = {file, line};
            d.target = addPending(*target, base, d.pos);
            if (const toml::node* arg = bt->get("argument")) {
                if (auto i = arg->value_exact<int64_t>()) {
                    d.argument = toInt(*i, file, line);
                } else if (auto f = arg->value_exact<double>()) {
                    d.argument = static_cast<float>(*f);
                } else if (auto s = arg->value_exact<std::string>()) {
                    d.argument = *s;
                } else {
                    error(file, line, "a binding's argument must be an integer, a number or a string");
                    continue;
                }
            }
            for (auto&& [k, n] : *bt) {
                const std::string key(k.str());
                if (key != "target" && key != "component" && key != "operation" && key != "argument")
                    error(file, TomlFile::line(n), "unknown binding key '" + key + "'");
            }
            out.push_back(std::move(d));
        }
    }

    std::int32_t toInt(std::int64_t i, const std::string& file, int line) {
        if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) {
            error(file, line, "the integer " + std::to_string(i) + " is out of range (32 bits)");
            return 0;
        }
        return static_cast<std::int32_t>(i);
    }

    int addPending(const std::string& path, int base, const SourcePos& pos) {
        pending_.push_back({path, base, pos});
        return -2 - static_cast<int>(pending_.size() - 1);
    }

    // A value for a field of kind `kind` ("list" items are read by their own shape).
    std::optional<ValueDef> readValue(const std::string& file, int base, const toml::node& n,
                                      const std::string& kind, const std::string& what) {
        const int line = TomlFile::line(n);
        auto wrong = [&](const std::string& expected) -> std::optional<ValueDef> {
            error(file, line, what + " expects " + expected + ", got " + describe(n));
            return std::nullopt;
        };
        ValueDef v;
        if (kind == "bool") {
            auto b = n.value_exact<bool>();
            if (!b) return wrong("true or false");
            v.literal = *b;
        } else if (kind == "int") {
            auto i = n.value_exact<int64_t>();
            if (!i) return wrong("an integer");
            v.literal = toInt(*i, file, line);
        } else if (kind == "float") {
            if (!n.is_number()) return wrong("a number");
            v.literal = static_cast<float>(n.value<double>().value_or(0));
        } else if (kind == "string") {
            auto s = n.value_exact<std::string>();
            if (!s) return wrong("a string");
            v.literal = *s;
        } else if (kind == "vec2" || kind == "vec3") {
            auto xs = readVecN(n, kind == "vec2" ? 2 : 3);
            if (!xs) return wrong(kind == "vec2" ? "an array of two numbers" : "an array of three numbers");
            if (kind == "vec2")
                v.literal = Vec2{(*xs)[0], (*xs)[1]};
            else
                v.literal = Vec3{(*xs)[0], (*xs)[1], (*xs)[2]};
        } else if (kind == "reference") {
            const toml::table* t = n.as_table();
            auto path = t && t->size() == 1 ? (*t)["ref"].value<std::string>() : std::nullopt;
            if (!path) return wrong("a reference { ref = \"Path\" }");
            v.kind = ValueDef::Kind::Ref;
            v.target = addPending(*path, base, {file, line});
        } else if (kind == "asset") {
            const toml::table* t = n.as_table();
            auto name = t && t->size() == 1 ? (*t)["asset"].value<std::string>() : std::nullopt;
            if (!name) return wrong("an asset { asset = \"name\" }");
            auto asset = assets_.find(*name);
            if (!asset) {
                error(file, line, what + ": no asset '" + *name + "' in the catalogue");
                return std::nullopt;
            }
            v.literal = AssetValue{asset};
        } else if (kind == "list") {
            const toml::array* a = n.as_array();
            if (!a) return wrong("a list [ ... ]");
            v.kind = ValueDef::Kind::List;
            for (std::size_t i = 0; i < a->size(); ++i) {
                const toml::node& item = *a->get(i);
                auto iv = readValue(file, base, item, shapeOf(item), what + " item " + std::to_string(i));
                if (!iv) return std::nullopt;
                v.items.push_back(std::move(*iv));
            }
        } else {
            error(file, line, what + " cannot be set from content");
            return std::nullopt;
        }
        return v;
    }

    // The kind a list item is read as, from how it is written.
    static std::string shapeOf(const toml::node& n) {
        if (n.is_boolean()) return "bool";
        if (n.is_integer()) return "int";
        if (n.is_floating_point()) return "float";
        if (n.is_string()) return "string";
        if (const toml::table* t = n.as_table()) return t->contains("asset") ? "asset" : "reference";
        if (const toml::array* a = n.as_array())
            return a->size() == 2 ? "vec2" : a->size() == 3 ? "vec3" : "list";
        return "none";
    }

    static std::string describe(const toml::node& n) {
        switch (n.type()) {
            case toml::node_type::boolean:
                return "a boolean";
            case toml::node_type::integer:
                return "an integer";
            case toml::node_type::floating_point:
                return "a number";
            case toml::node_type::string:
                return "a string";
            case toml::node_type::array:
                return "an array";
            case toml::node_type::table:
                return "a table";
            default:
                return "a date or time";
        }
    }

    int resolve(int target) {
        if (target > -2) return target;
        const PendingRef& p = pending_[static_cast<std::size_t>(-2 - target)];
        ObjectPath::Result r = ObjectPath::resolve(scene_, p.base, p.path);
        if (r.index < 0) {
            error(p.pos, "the reference '" + p.path +
                             "' resolves to nothing: " + (r.why.empty() ? "it names no object" : r.why));
            return -1;
        }
        return r.index;
    }

    void resolveValue(ValueDef& v) {
        if (v.kind == ValueDef::Kind::Ref) v.target = resolve(v.target);
        for (auto& i : v.items) resolveValue(i);
    }

    void resolveRefs() {
        for (auto& o : scene_.objects) {
            for (auto& c : o.components) {
                for (auto& f : c.fields) resolveValue(f.value);
                for (auto& b : c.onClick) b.target = resolve(b.target);
            }
        }
    }

    // A binding must name a component the target carries and one of its operations, with the
    // argument that operation takes.
    void checkBindings() {
        for (const auto& o : scene_.objects) {
            for (const auto& c : o.components) {
                for (const auto& b : c.onClick) {
                    if (b.target < 0) continue;
                    const ObjectDef& t = scene_.objects[static_cast<std::size_t>(b.target)];
                    const TypeInfo* type = nullptr;
                    for (const auto& tc : t.components) {
                        if (tc.type->name == b.component) type = tc.type;
                    }
                    if (!type) {
                        error(b.pos, "the binding's target '" + scene_.pathOf(b.target) +
                                         "' has no component " + b.component);
                        continue;
                    }
                    const OperationInfo* op = type->operation(b.operation);
                    if (!op) {
                        error(b.pos, b.component + " has no operation '" + b.operation + "'");
                        continue;
                    }
                    bool ok = false;
                    switch (op->arg) {
                        case ArgKind::None:
                            ok = b.argument.is<std::monostate>();
                            break;
                        case ArgKind::Int:
                            ok = b.argument.is<std::int32_t>();
                            break;
                        case ArgKind::Float:
                            ok = b.argument.is<float>() || b.argument.is<std::int32_t>();
                            break;
                        case ArgKind::String:
                            ok = b.argument.is<std::string>();
                            break;
                    }
                    if (!ok) {
                        error(b.pos, b.component + "." + b.operation + " takes " + argKindName(op->arg) +
                                         ", got " +
                                         (b.argument.is<std::monostate>() ? std::string("no argument")
                                                                          : b.argument.kindName()));
                    }
                }
            }
        }
    }

    const std::filesystem::path& root_;
    const AssetCatalogue& assets_;
    std::vector<ContentError>& errors_;
    SceneDef scene_;
    std::vector<PendingRef> pending_;
    std::vector<std::string> includeStack_;
    std::map<std::string, std::shared_ptr<Component>> probes_;
};

}  // namespace

const std::vector<std::string>& gameSceneNames() {
    static const std::vector<std::string> names = {"Boot", "MainMenu", "GamePlay"};
    return names;
}

std::filesystem::path defaultContentRoot() {
    if (const char* env = std::getenv("HAULROAD_CONTENT_ROOT"); env && *env) return env;
    return HAULROAD_SOURCE_DIR;
}

ContentResult loadContent(const std::filesystem::path& root, const std::vector<std::string>& requiredScenes) {
    ContentResult result;
    Content& content = result.content;
    std::vector<ContentError>& errors = result.errors;
    content.root = root;

    auto index = TomlFile::parse(root, kIndexFile, errors);
    if (!index) return result;
    for (auto&& [key, node] : *index) {
        const std::string k(key.str());
        if (k != "first" && k != "assets" && k != "scenes")
            errors.push_back({kIndexFile, TomlFile::line(node),
                              "unknown key '" + k + "' (expected first, assets, scenes)"});
    }
    if (auto assets = (*index)["assets"].value<std::string>()) {
        content.assets.load(root, kContentDir + *assets, errors);
    } else {
        errors.push_back({kIndexFile, 0, "'assets' must name the asset catalogue (relative to content/)"});
    }

    SceneReader reader(root, content.assets, errors);
    if (const toml::table* scenes = (*index)["scenes"].as_table()) {
        for (auto&& [name, file] : *scenes) {
            auto rel = file.value<std::string>();
            if (!rel) {
                errors.push_back({kIndexFile, TomlFile::line(file),
                                  "scene '" + std::string(name.str()) + "' must name its file"});
                continue;
            }
            content.scenes.push_back(reader.read(std::string(name.str()), kContentDir + *rel));
        }
    } else {
        errors.push_back({kIndexFile, 0, "'scenes' must be a table of name = \"file\""});
    }

    if (const toml::node* first = index->get("first")) {
        content.firstScene = first->value<std::string>().value_or("");
        if (!content.scene(content.firstScene))
            errors.push_back({kIndexFile, TomlFile::line(*first),
                              "the first scene '" + content.firstScene + "' is not in [scenes]"});
    } else {
        errors.push_back({kIndexFile, 0, "'first' must name the scene the game starts in"});
    }
    for (const auto& name : requiredScenes) {
        if (!content.scene(name))
            errors.push_back({kIndexFile, 0, "the game needs the scene '" + name + "'"});
    }

    // Field values the types themselves refuse (a reference to an object without the component
    // the field wants, a list item of the wrong kind) show up only when the scene is built.
    if (errors.empty()) {
        for (const auto& s : content.scenes) SceneInstantiator::check(s, errors);
    }
    return result;
}

}  // namespace haulroad
