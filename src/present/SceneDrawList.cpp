#include "present/SceneDrawList.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Terrain.h"
#include "platform/engine/TerrainData.h"

namespace haulroad::present {
namespace {

// Trigger volumes shown without a renderer lie flat on the ground, just above it, so that the
// road stays readable under them.
constexpr float kPadHeight = 0.06f;
constexpr float kPlaneLift = 0.02f;
constexpr float kSolidHeight = 1.0f;

Renderer::Shape knownShape(Renderer::Shape s) {
    switch (s) {
        case Renderer::Shape::Box:
        case Renderer::Shape::Cylinder:
        case Renderer::Shape::Plane:
            return s;
    }
    return Renderer::Shape::Box;  // a stored value out of range draws as the plainest shape
}

// A primitive of full extent `size` standing on the object's position (its base there), in the
// object's pose.
Mat4 standingModel(const SceneObject& o, Vec3 size, Vec3 localCentre) {
    const Quat rot = o.rotation();
    const Vec3 scale = o.lossyScale();
    const Vec3 offset = rot.rotate(Vec3{localCentre.x, size.y / 2, localCentre.z} * scale);
    return Mat4::trs(o.position() + offset, rot, size * scale);
}

}  // namespace

Vec3 SceneDrawList::colliderColor(const SceneObject& object, bool isTrigger) {
    const std::string& name = object.name();
    if (object.tag() == "Player") return {0.85f, 0.18f, 0.12f};
    if (name == "Water") return {0.15f, 0.4f, 0.85f};
    if (object.tag() == "Finish" || object.tag() == "EndPoint") return {0.2f, 0.8f, 0.3f};
    if (isTrigger) return {0.95f, 0.75f, 0.15f};
    return {0.45f, 0.38f, 0.3f};
}

void SceneDrawList::collect(const Engine& engine) {
    items_.clear();
    terrains_.clear();
    for (const auto& root : engine.sceneRoots()) visit(*root);
    for (const auto& root : engine.persistentRoots()) visit(*root);
    chooseView(engine);
}

void SceneDrawList::visit(const SceneObject& o) {
    if (!o.activeSelf() || o.isDestroyed()) return;  // an inactive parent hides its whole subtree

    Collider* collider = nullptr;
    for (Collider* c : o.components<Collider>()) {
        if (c->enabled()) {
            collider = c;
            break;
        }
    }
    bool drawn = false;
    for (Renderer* r : o.components<Renderer>()) {
        if (!r->enabled()) continue;
        drawn = true;
        DrawItem item;
        item.shape = knownShape(r->shape);
        Vec3 size = r->size;
        Vec3 centre{};
        if (size == Vec3{}) {
            size = {1, 1, 1};
            if (collider) {
                size = collider->shape == Collider::Shape::Circle
                           ? Vec3{collider->radius * 2, 1, collider->radius * 2}
                           : Vec3{collider->size.x, 1, collider->size.z};
                centre = collider->centre;
            }
        }
        if (item.shape == Renderer::Shape::Plane) {
            item.model = standingModel(o, {size.x, kPlaneLift * 2, size.z}, centre);
        } else {
            item.model = standingModel(o, size, centre);
        }
        item.color = r->color;
        // Asking for the own material would make one; only read it when the logic already has.
        const std::shared_ptr<Material>& m = r->hasOwnMaterial() ? r->material() : r->sharedMaterial;
        if (m) {
            if (auto tex = m->mainTexture()) item.texture = tex->name();
            item.textureOffset = m->mainTextureOffset();
        }
        item.object = &o;
        items_.push_back(std::move(item));
    }
    if (!drawn && collider) {
        DrawItem item;
        const bool circle = collider->shape == Collider::Shape::Circle;
        item.shape = circle ? Renderer::Shape::Cylinder : Renderer::Shape::Box;
        const float h = collider->isTrigger ? kPadHeight : kSolidHeight;
        const Vec3 size = circle ? Vec3{collider->radius * 2, h, collider->radius * 2}
                                 : Vec3{collider->size.x, h, collider->size.z};
        item.model = standingModel(o, size, collider->centre);
        item.color = colliderColor(o, collider->isTrigger);
        item.alpha = collider->isTrigger && o.tag() != "Player" ? 0.75f : 1.0f;
        item.object = &o;
        items_.push_back(std::move(item));
    }
    for (Terrain* t : o.components<Terrain>()) {
        const TerrainData* data = t->currentData();
        if (!t->enabled() || !data) continue;
        // The terrain's corner is at its object; each splat cell is a metre, times the scale.
        const Vec3 scale = o.lossyScale();
        const float cells = static_cast<float>(std::max(data->resolution(), 1));
        const Vec3 size{cells * scale.x, 1, cells * scale.z};
        const Vec3 centre = o.position() + o.rotation().rotate({size.x / 2, 0, size.z / 2});
        terrains_.push_back({t, Mat4::trs(centre, o.rotation(), size)});
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) visit(*o.child(i));
}

void SceneDrawList::chooseView(const Engine& engine) {
    if (Camera* cam = Camera::findMain(engine)) {
        const SceneObject& o = cam->object();
        view_.eye = o.position();
        view_.target = o.position() + o.rotation().rotate({0, 0, 1});
        view_.fieldOfView = std::clamp(cam->fieldOfView, 1.0f, 170.0f);
        view_.fromSceneCamera = true;
        return;
    }
    view_.fromSceneCamera = false;
    view_.fieldOfView = 60;
    const SceneObject* truck = engine.findWithTag("Player");
    if (!truck) {
        view_.eye = {0, 12, -14};
        view_.target = {0, 0, 10};
        return;
    }
    Vec3 forward = truck->rotation().rotate({0, 0, 1});
    forward.y = 0;
    forward = forward.length() > 1e-4f ? forward.normalized() : Vec3{0, 0, 1};
    const Vec3 p = truck->position();
    view_.eye = p - forward * kChaseDistance + Vec3{0, kChaseHeight, 0};
    view_.target = p + forward * kChaseLookAhead;
}

}  // namespace haulroad::present
