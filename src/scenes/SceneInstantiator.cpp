/*
 * Turns a scene definition into engine objects in three passes over `scene.objects`: objects with
 * their plain fields, then reference fields and button bindings, then activity. The passes share
 * two arrays with the indices of the definition, so an index stored in the definition finds its
 * object directly. A refused field, component or binding adds a located error and the build goes
 * on, so one run reports several problems. check() runs the same build in an engine of its own and
 * keeps only the errors.
 */
#include "scenes/SceneInstantiator.h"

#include "platform/engine/Engine.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/UiButton.h"

namespace haulroad {
namespace {

// A reference whose index is negative or past the end becomes a null reference instead of an
// out-of-bounds read. Lists recurse, so references nested in them are resolved the same way.
Value materialize(const ValueDef& v, const std::vector<SceneObject*>& objects) {
    switch (v.kind) {
        case ValueDef::Kind::Literal:
            return v.literal;
        case ValueDef::Kind::Ref:
            return RefValue{v.target >= 0 && static_cast<std::size_t>(v.target) < objects.size()
                                ? objects[static_cast<std::size_t>(v.target)]
                                : nullptr,
                            nullptr};
        case ValueDef::Kind::List: {
            ValueList l;
            l.reserve(v.items.size());
            for (const auto& i : v.items) l.push_back(materialize(i, objects));
            return l;
        }
    }
    return {};
}

void setField(Component& c, const ComponentDef& cd, const FieldDef& f,
              const std::vector<SceneObject*>& objects, std::vector<ContentError>& errors) {
    // The type answers with an empty text when it took the value, otherwise with the reason, which
    // is reported at the field's own position.
    std::string err = cd.type->setField(c, f.name, materialize(f.value, objects));
    if (!err.empty()) errors.push_back({f.pos.file, f.pos.line, err});
}

}  // namespace

std::vector<SceneObject*> SceneInstantiator::build(Engine& engine, const SceneDef& scene,
                                                   std::vector<ContentError>& errors) {
    std::vector<SceneObject*> objects(scene.objects.size(), nullptr);
    std::vector<std::vector<Component*>> components(scene.objects.size());

    // Objects, transforms and the fields without references.
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const ObjectDef& d = scene.objects[i];
        // A parent has to stand before its children in `scene.objects`: a later one would still be
        // nullptr in this array.
        SceneObject* parent = d.parent >= 0 ? objects[static_cast<std::size_t>(d.parent)] : nullptr;
        SceneObject& o = engine.createObject(d.name, parent);
        objects[i] = &o;
        if (d.tag) o.setTag(*d.tag);
        if (d.position) o.setLocalPosition(*d.position);
        if (d.euler) o.setLocalEulerAngles(*d.euler);
        if (d.scale) o.setLocalScale(*d.scale);
        for (const ComponentDef& cd : d.components) {
            Component* c = o.addComponent(*cd.type);
            // Stored even when null, so that `components[i][k]` still belongs to `d.components[k]`
            // in the second pass.
            components[i].push_back(c);
            if (!c) {
                errors.push_back({cd.pos.file, cd.pos.line,
                                  "the type '" + cd.type->name + "' cannot be added to an object"});
                continue;
            }
            if (cd.enabled) c->setEnabled(*cd.enabled);
            for (const FieldDef& f : cd.fields) {
                // A reference set here could point at an object further down the list, whose slot
                // is still null.
                if (!f.value.holdsRef()) setField(*c, cd, f, objects, errors);
            }
        }
    }

    // References and bindings, now that every object exists.
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const ObjectDef& d = scene.objects[i];
        for (std::size_t k = 0; k < d.components.size(); ++k) {
            Component* c = components[i][k];
            if (!c) continue;
            const ComponentDef& cd = d.components[k];
            for (const FieldDef& f : cd.fields) {
                if (f.value.holdsRef()) setField(*c, cd, f, objects, errors);
            }
            if (cd.onClick.empty()) continue;
            auto* button = dynamic_cast<UiButton*>(c);
            if (!button) {
                errors.push_back({cd.pos.file, cd.pos.line, "only a UiButton takes onClick bindings"});
                continue;
            }
            for (const BindingDef& b : cd.onClick) {
                SceneObject* target = b.target >= 0 ? objects[static_cast<std::size_t>(b.target)] : nullptr;
                button->addBinding(target, b.component, b.operation, b.argument);
            }
        }
    }

    // Activity last: deactivating while building runs no hooks, but keeps the order obvious.
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        if (!scene.objects[i].active) objects[i]->setActive(false);
    }
    return objects;
}

void SceneInstantiator::check(const SceneDef& scene, std::vector<ContentError>& errors) {
    // Built as a background load that is never swapped in: nothing becomes live, no hook runs.
    Engine scratch;
    // The builder holds `scene` and `errors` by reference, which works because the scratch engine
    // ends with this function.
    scratch.registerScene(scene.name, [&](Engine& e) { build(e, scene, errors); });
    scratch.loadSceneInBackground(scene.name);
    scratch.runFrame();
}

}  // namespace haulroad
