/*
 * Turns the engine's object tree into flat lists that a renderer can draw without knowing the
 * scene. collect empties the lists and walks the roots; visit turns renderers, colliders and
 * terrains into entries, handing library models to addModel, which also adds their shadows and
 * remembers the object to chase. The passes after the walk read what it left: the first terrain
 * gives the season, the season picks the props, and the chased object gives the view when there is
 * no main camera. Only the splash and the season's cache carry meaning from one collect to the
 * next.
 */
#include "present/SceneDrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Terrain.h"
#include "platform/engine/TerrainData.h"
#include "present/ModelLibrary.h"
#include "present/WorldLook.h"

namespace haulroad::present {
namespace {

// Trigger volumes shown without a renderer lie flat on the ground, just above it, so that the
// road stays readable under them.
constexpr float kPadHeight = 0.06f;
// Half the thickness a plane is given in visit: a slab 0.04 high standing on the object has its
// centre 0.02 above it, at a scale of 1.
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
Mat4 standingModel(const PoseHistory& poses, const SceneObject& o, Vec3 size, Vec3 localCentre) {
    const Quat rot = poses.rotation(o);
    const Vec3 scale = o.lossyScale();
    // The unit primitive is centred, so it is raised by half its height to stand on the object.
    // With size.y = 1 and a y scale of 2 the offset is 1, and the shape reaches from 0 to 2. The
    // centre's own y is not used.
    const Vec3 offset = rot.rotate(Vec3{localCentre.x, size.y / 2, localCentre.z} * scale);
    return Mat4::trs(poses.position(o) + offset, rot, size * scale);
}

// A small, fixed hash: the same level gets the same props in every frame and on every machine.
std::uint32_t mix(std::uint32_t h) {
    // Each step can be undone, so different inputs give different results, and the multiplications
    // wrap as unsigned arithmetic does. placeProps reads separate bits of the result as separate
    // random numbers.
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

}  // namespace

Vec3 SceneDrawList::colliderColor(bool isTrigger) {
    return isTrigger ? Vec3{0.95f, 0.75f, 0.15f} : Vec3{0.45f, 0.38f, 0.3f};
}

void SceneDrawList::collect(const Engine& engine) {
    // Between two game steps each object is drawn part of the way from its pose before to its last.
    poses_ = &engine.poses();
    items_.clear();
    shadows_.clear();
    terrains_.clear();
    // Must not outlive the frame, as the object it points to may be gone by the next collect.
    chased_ = nullptr;
    // Scene roots come first, so their truck is chased and their terrain sets the season before
    // any among the persistent ones.
    for (const auto& root : engine.sceneRoots()) visit(*root);
    for (const auto& root : engine.persistentRoots()) visit(*root);
    // The season has to be known before the props, which have a summer and a winter list.
    measureSeason();
    placeProps();
    chooseView(engine);
    followSplash(engine);
}

void SceneDrawList::followSplash(const Engine& engine) {
    const GameStateView& state = engine.gameState();
    if (state.waterEnteredFrame < 0) {
        splashFrame_ = -1;  // a new level, or none yet
        splash_.reset();
        return;
    }
    // The frame number tells one entry into the water from the next. An unchanged number leaves
    // start time and place alone, so the splash stays where it began while the truck moves on.
    if (state.waterEnteredFrame != splashFrame_) {
        splashFrame_ = state.waterEnteredFrame;
        splashStart_ = engine.time();
        const Vec3 at = state.truckPosition;
        splash_ = SplashItem{{at.x, at.y - kWaterDepth, at.z}, 0};
    }
    // Once a splash has run out, splashFrame_ still holds its entry, so the same entry does not
    // start it again.
    if (!splash_) return;
    const double age = engine.time() - splashStart_;
    // A NaN age would pass the first comparison as not yet over, hence the second test.
    if (age >= kSplashSeconds || !std::isfinite(age)) {
        splash_.reset();
        return;
    }
    splash_->age = static_cast<float>(std::max(age, 0.0));
}

void SceneDrawList::addModel(DrawItem item, const SceneObject& o, Vec3 size, Vec3 centre) {
    const Quat rot = poses_->rotation(o);
    const Vec3 scale = o.lossyScale();
    if (ModelLibrary::fitsFootprint(item.modelName)) {
        // Built to the ground it covers, in metres: the object's scale is in the footprint.
        item.footprint = {std::fabs(size.x * scale.x), 1, std::fabs(size.z * scale.z)};
        item.model = Mat4::trs(poses_->position(o) + rot.rotate(centre * scale), rot, {1, 1, 1});
    } else {
        item.model = Mat4::trs(poses_->position(o) + rot.rotate(centre * scale), rot, scale);
    }
    const ModelTraits traits = ModelLibrary::traits(item.modelName);
    item.sunken = traits.sunken;
    if (traits.shadow.x > 0 && traits.shadow.y > 0) {
        const Vec3 forward = rot.rotate({0, 0, 1});
        // Yaw is measured from +z towards +x: facing +z gives 0, facing +x gives 90. Pitch and
        // roll are dropped because the patch lies flat.
        const float yaw = std::atan2(forward.x, forward.z) * 180 / 3.14159265f;
        const Vec3 at = poses_->position(o);
        shadows_.push_back({{at.x, 0, at.z},
                            {traits.shadow.x * std::fabs(scale.x), traits.shadow.y * std::fabs(scale.z)},
                            yaw});
    }
    // The first one visited wins. The name has to be read before the item is moved into the list.
    if (item.modelName == kChasedModel && !chased_) chased_ = &o;
    items_.push_back(std::move(item));
}

void SceneDrawList::visit(const SceneObject& o) {
    if (!o.activeSelf() || o.isDestroyed()) return;  // an inactive parent hides its whole subtree

    // The first enabled collider stands for the object: it gives the size where a renderer has
    // none, and is what the look is matched against.
    Collider* collider = nullptr;
    for (Collider* c : o.components<Collider>()) {
        if (c->enabled()) {
            collider = c;
            break;
        }
    }
    // A circle of radius 3 becomes 6 x 1 x 6. The height is 1 here whatever the collider, since
    // only x and z are taken from it.
    const Vec3 colliderSize = !collider ? Vec3{1, 1, 1}
                              : collider->shape() == Collider::Shape::Circle
                                  ? Vec3{collider->radius() * 2, 1, collider->radius() * 2}
                                  : Vec3{collider->size().x, 1, collider->size().z};
    const Vec3 colliderCentre = collider ? collider->centre() : Vec3{};
    bool drawn = false;
    for (Renderer* r : o.components<Renderer>()) {
        if (!r->enabled()) continue;
        // Set by an enabled renderer only, so an object whose renderers are all off is still shown
        // through its collider.
        drawn = true;
        DrawItem item;
        item.shape = knownShape(r->shape);
        Vec3 size = r->size;
        Vec3 centre{};
        // A size of all zeros means none was given, and the collider's size and centre step in. A
        // given size stays centred on the object itself.
        if (size == Vec3{}) {
            size = colliderSize;
            centre = colliderCentre;
        }
        item.color = r->color;
        // Asking for the own material would make one; only read it when the logic already has.
        const std::shared_ptr<Material>& m = r->hasOwnMaterial() ? r->material() : r->sharedMaterial;
        if (m) {
            if (auto tex = m->mainTexture()) item.texture = tex->name();
            item.textureOffset = m->mainTextureOffset();
        }
        item.object = &o;
        // A model named on the renderer wins over the look, and then no rule is matched, so such
        // an item takes no snow.
        const LookRule* rule = r->model.empty() && look_ ? look_->match(o, r, collider) : nullptr;
        item.modelName = !r->model.empty() ? r->model : rule ? rule->model : std::string();
        if (!item.modelName.empty() && ModelLibrary::knows(item.modelName)) {
            item.snow = rule && rule->snow;
            addModel(std::move(item), o, size, centre);
            continue;
        }
        item.modelName.clear();  // a name the library does not know draws the plain shape
        if (item.shape == Renderer::Shape::Plane) {
            item.model = standingModel(*poses_, o, {size.x, kPlaneLift * 2, size.z}, centre);
        } else {
            item.model = standingModel(*poses_, o, size, centre);
        }
        items_.push_back(std::move(item));
    }
    if (!drawn && collider) {
        DrawItem item;
        item.object = &o;
        if (const LookRule* rule = look_ ? look_->match(o, nullptr, collider) : nullptr) {
            item.modelName = rule->model;
            item.snow = rule->snow;
            addModel(std::move(item), o, colliderSize, colliderCentre);
        } else {
            const bool circle = collider->shape() == Collider::Shape::Circle;
            item.shape = circle ? Renderer::Shape::Cylinder : Renderer::Shape::Box;
            const float h = collider->isTrigger() ? kPadHeight : kSolidHeight;
            item.model = standingModel(*poses_, o, {colliderSize.x, h, colliderSize.z}, colliderCentre);
            item.color = colliderColor(collider->isTrigger());
            item.alpha = collider->isTrigger() ? 0.75f : 1.0f;
            items_.push_back(std::move(item));
        }
    }
    for (Terrain* t : o.components<Terrain>()) {
        const TerrainData* data = t->currentData();
        if (!t->enabled() || !data) continue;
        // The terrain's corner is at its object; each splat cell is a metre, times the scale.
        const Vec3 scale = o.lossyScale();
        const float cells = static_cast<float>(std::max(data->resolution(), 1));
        const Vec3 size{cells * scale.x, 1, cells * scale.z};
        // The unit square is centred while the terrain starts at its corner, so it moves by half
        // its size: 64 cells at scale 1 put the centre 32 along x and z.
        const Vec3 centre = poses_->position(o) + poses_->rotation(o).rotate({size.x / 2, 0, size.z / 2});
        terrains_.push_back({t, Mat4::trs(centre, poses_->rotation(o), size)});
    }
    // Children follow their parent's own entries, which keeps parents first in the lists.
    for (std::size_t i = 0; i < o.childCount(); ++i) visit(*o.child(i));
}

void SceneDrawList::measureSeason() {
    const TerrainData* data = terrains_.empty() ? nullptr : terrains_.front().terrain->currentData();
    if (!data) {
        snowCover_ = 0;
        seasonData_ = nullptr;
        return;
    }
    // Summing up the layers is skipped while both the data and its revision are the same as last
    // time.
    if (data == seasonData_ && data->revision() == seasonRevision_) return;
    seasonData_ = data;
    seasonRevision_ = data->revision();
    const std::vector<TerrainData::LayerSummary> layers = data->summary();
    const float grass = layers.size() > 0 ? layers[0].mean : 0, snow = layers.size() > 1 ? layers[1].mean : 0;
    // Only the first two layers count: grass 0.2 and snow 0.6 give 0.6 / 0.8 = 0.75. Without
    // either, the ground counts as summer.
    snowCover_ = grass + snow > 0 && std::isfinite(grass + snow) ? clamp01(snow / (grass + snow)) : 0;
}

void SceneDrawList::placeProps() {
    if (!look_ || look_->props.empty()) return;
    const bool winter = snowCover_ >= 0.5f;
    // Props go into the same list, so the loops stop at what was there before. Otherwise a prop
    // could count as a barrier for its own rule or a later one.
    const std::size_t drawnSoFar = items_.size();
    for (const PropRule& rule : look_->props) {
        const std::vector<std::string>& kinds = winter ? rule.winter : rule.summer;
        if (kinds.empty()) continue;
        // The middle of the level: the barriers' mean, which the road runs through.
        Vec3 middle{};
        int barriers = 0;
        for (std::size_t i = 0; i < drawnSoFar; ++i) {
            if (items_[i].modelName != rule.beside) continue;
            middle = middle + Vec3{items_[i].model.at(0, 3), 0, items_[i].model.at(2, 3)};
            ++barriers;
        }
        if (!barriers) continue;
        middle = middle * (1.0f / static_cast<float>(barriers));
        for (std::size_t i = 0; i < drawnSoFar; ++i) {
            // Points into items_, which may reallocate when a prop is added below. What the inner
            // loop needs is therefore copied out first, and `b` must not be used after a push.
            const DrawItem& b = items_[i];
            if (b.modelName != rule.beside) continue;
            const bool alongZ = b.footprint.z >= b.footprint.x;
            const float length = alongZ ? b.footprint.z : b.footprint.x,
                        width = alongZ ? b.footprint.x : b.footprint.z;
            if (length < rule.minLength) continue;
            const Vec3 centre{b.model.at(0, 3), 0, b.model.at(2, 3)};
            // Columns 0 and 2 of the matrix are the directions of the model's x and z in the
            // world.
            Vec3 along = alongZ ? Vec3{b.model.at(0, 2), 0, b.model.at(2, 2)}
                                : Vec3{b.model.at(0, 0), 0, b.model.at(2, 0)};
            along = along.normalized();
            Vec3 out{along.z, 0, -along.x};
            // Props belong on the side away from the middle. For a barrier along +z at x = -10
            // with the middle at x = 0, `out` starts as +x, the dot product is -10, and it turns
            // to -x.
            if (Vec3::dot(out, centre - middle) < 0) out = out * -1.0f;
            const float yaw = std::atan2(along.x, along.z) * 180 / 3.14159265f;
            const int count = static_cast<int>(length / rule.spacing);
            // The seed depends on the barrier's place alone, in eighths of a metre, so list order
            // does not matter.
            const auto seed = static_cast<std::uint32_t>(std::lround(centre.x * 8) * 73856093L ^
                                                         std::lround(centre.z * 8) * 19349663L);
            for (int k = 0; k < count; ++k) {
                const std::uint32_t h = mix(seed + static_cast<std::uint32_t>(k) * 0x9e3779b9U);
                const auto unit = [&](int shift) { return static_cast<float>((h >> shift) & 0xff) / 255.0f; };
                const std::string& kind = kinds[(h >> 24) % kinds.size()];
                const ModelTraits traits = ModelLibrary::traits(kind);
                // Each prop keeps to the middle 60 percent of its own slot, so neighbours stay at
                // least 0.4 spacings apart along the barrier. With length 25 and spacing 5 the
                // first lands between -11.5 and -8.5.
                const float a = -length / 2 + (static_cast<float>(k) + 0.2f + 0.6f * unit(0)) * rule.spacing;
                const float d =
                    width / 2 + (traits.inRow ? rule.nearest : lerp(rule.nearest, rule.farthest, unit(8)));
                const Vec3 at = centre + along * a + out * d;
                // Kinds that form a row share the barrier's direction, distance and full size; the
                // others get a free turn and a size from 0.8 to 1.25.
                const float turn = traits.inRow ? yaw : yaw + 360 * unit(16);
                const float size = traits.inRow ? 1.0f : 0.8f + 0.45f * unit(4);
                DrawItem prop;
                prop.modelName = kind;
                prop.snow = true;
                prop.model = Mat4::trs(at, Quat::fromEuler({0, turn, 0}), {size, size, size});
                items_.push_back(std::move(prop));
                if (traits.shadow.x > 0)
                    shadows_.push_back({at, {traits.shadow.x * size, traits.shadow.y * size}, turn});
            }
        }
    }
}

void SceneDrawList::chooseView(const Engine& engine) {
    if (Camera* cam = Camera::findMain(engine)) {
        const SceneObject& o = cam->object();
        view_.eye = poses_->position(o);
        view_.target = poses_->position(o) + poses_->rotation(o).rotate({0, 0, 1});
        // Kept away from 0 and 180 degrees, where a perspective projection breaks down.
        view_.fieldOfView = std::clamp(cam->fieldOfView, 1.0f, 170.0f);
        view_.fromSceneCamera = true;
        return;
    }
    view_.fromSceneCamera = false;
    view_.fieldOfView = 60;
    const SceneObject* truck = chased_;
    if (!truck) {
        view_.eye = {0, 12, -14};
        view_.target = {0, 0, 10};
        return;
    }
    Vec3 forward = poses_->rotation(*truck).rotate({0, 0, 1});
    forward.y = 0;
    // Flattened so that a truck on a slope does not tip the view. One pointing straight up or down
    // leaves almost nothing to normalise, and +z is used.
    forward = forward.length() > 1e-4f ? forward.normalized() : Vec3{0, 0, 1};
    const Vec3 p = poses_->position(*truck);
    // A truck at the origin facing +z is seen from (0, 5.5, -11), looking at (0, 0, 4).
    view_.eye = p - forward * kChaseDistance + Vec3{0, kChaseHeight, 0};
    view_.target = p + forward * kChaseLookAhead;
}

}  // namespace haulroad::present
