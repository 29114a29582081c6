/*
 * Keeps a tree of objects and drives component hooks, transforms and destruction over it. A change
 * of activity walks down through setHierarchyActive(), which does nothing in a scene that is not
 * live. Transform setters store local values and call touchPose(), which marks the subtree stale;
 * world values are worked out from the parent on the next read. destroy() only hands the object to
 * the engine for later, while destroyNow() runs the hooks, unlinks the object and releases its
 * parts. Structural changes bump the engine's sceneVersion_, and setActive() bumps its
 * activityVersion_.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}
SceneObject::~SceneObject() = default;

void SceneObject::setTag(std::string t) {
    tag_ = std::move(t);
    ++engine_->sceneVersion_;
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_ || o->destroyed_) return false;
    }
    return true;
}

// Under an inactive parent only the flag changes, since the object is inactive in the hierarchy
// either way. The flag is set before the walk because setHierarchyActive() compares
// activeInHierarchy() with the new state after each component.
void SceneObject::setActive(bool on) {
    if (on == activeSelf_ || destroyed_) return;
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = on;
    ++engine_->activityVersion_;
    if (parentActive) setHierarchyActive(on);
}

// Walks the part of the subtree whose activity in the hierarchy just changed: children that are
// themselves inactive stay inactive either way and are skipped with their subtrees.
void SceneObject::setHierarchyActive(bool becameActive) {
    if (!isLive()) return;  // a scene being built runs its hooks when it is swapped in
    if (!becameActive) engine_->physics().forget(*this);
    // A component added by a hook during activation can be reached twice, by attach() and by this
    // loop; created_ and live_ make the second call do nothing.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        auto c = components_[i];  // hooks may add components
        if (becameActive) {
            runActivation(*c);
        } else {
            runDeactivation(*c);
        }
        if (destroyed_ || activeInHierarchy() != becameActive) return;  // a hook changed it again
    }
    // A hook may move a child away (or add one) while we walk; walk the children as they were and
    // skip any that left, so no sibling is missed.
    auto children = children_;
    for (auto& ch : children) {
        if (ch->parent_ == this && ch->activeSelf_) ch->setHierarchyActive(becameActive);
    }
}

// onCreated() runs once in a component's life, even for a disabled one, and may destroy the
// component or deactivate the object, hence the check after it. live_ is set before onEnabled(),
// so if that hook deactivates the object, runDeactivation() still sees a live component and runs
// onDisabled().
void SceneObject::runActivation(Component& c) {
    if (c.destroyed_) return;
    if (!c.created_) {
        c.created_ = true;
        c.onCreated();
        if (c.destroyed_ || !activeInHierarchy()) return;
    }
    if (c.enabled_ && !c.live_) {
        c.live_ = true;
        engine_->relist(c);
        c.onEnabled();
        if (!c.started_) engine_->queueStart(c);
    }
}

void SceneObject::runDeactivation(Component& c) {
    if (c.destroyed_) return;
    if (c.live_) {
        c.live_ = false;
        engine_->relist(c);
        c.onDisabled();
    }
    // Outside the live_ test, because a disabled component can still own routines and they must
    // end too.
    engine_->routines().stopAllOf(c);
}

// The object and type are set before a hook can run. On an inactive object, or in a scene not yet
// live, the hooks wait for a later activation.
Component* SceneObject::attach(std::shared_ptr<Component> c, const TypeInfo& type) {
    c->object_ = this;
    c->type_ = &type;
    components_.push_back(c);
    engine_->registerComponent(*c);
    engine_->physics().structureChanged();
    ++engine_->sceneVersion_;
    if (isLive() && activeInHierarchy()) runActivation(*c);
    return c.get();
}

Component* SceneObject::addComponent(const TypeInfo& type) {
    if (!type.make) return nullptr;
    return attach(type.make(), type);
}

Component* SceneObject::componentNamed(const std::string& typeName) const {
    for (auto& c : components_) {
        if (!c->destroyed_ && c->type_ && c->type_->name == typeName) return c.get();
    }
    return nullptr;
}

SceneObject* SceneObject::findChild(const std::string& n) const {
    for (auto& c : children_) {
        if (c->name_ == n && !c->destroyed_) return c.get();
    }
    return nullptr;
}

// A root is looked up in its scene, so scene_ must be set. The result is also 0 when the object is
// not in the list.
std::size_t SceneObject::indexInParent() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return i;
    }
    return 0;
}

// Erasing the list entry may drop the last other owner, so the caller must hold the returned
// pointer until the object is linked again. scene_ is left as it was.
std::shared_ptr<SceneObject> SceneObject::detach() {
    auto self = shared_from_this();
    if (parent_ || !scene_->tearingDown) std::erase(parent_ ? parent_->children_ : scene_->roots, self);
    parent_ = nullptr;
    ++engine_->sceneVersion_;
    touchPose();  // its world values now are its local ones
    return self;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorldPose) {
    if (newParent == parent_ || newParent == this || destroyed_) return;
    for (SceneObject* p = newParent; p; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    // Pose and activity are read before detach(), which clears parent_ and so changes both. An
    // object at world x = 5 moved under an unrotated, unscaled parent at x = 2 gets local x = 3.
    // Scale is not kept: localScale_ stays, and the new parent's scale applies.
    Vec3 wp = position();
    Quat wr = rotation();
    bool wasActive = activeInHierarchy();
    auto self = detach();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(self);
        // The whole subtree changes scene, as isLive() and isPersistent() read each object's own
        // scene_.
        std::function<void(SceneObject&)> rescene = [&](SceneObject& o) {
            o.scene_ = newParent->scene_;
            for (auto& ch : o.children_) rescene(*ch);
        };
        rescene(*this);
    } else {
        scene_->roots.push_back(self);
    }
    if (keepWorldPose) {
        setPosition(wp);
        setRotation(wr);
    }
    // Covers a move that does not keep the world pose, where no setter has run since the new
    // parent was set.
    touchPose();
    engine_->physics().structureChanged();
    ++engine_->sceneVersion_;
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) setHierarchyActive(nowActive);
}

// Walks the whole subtree even if it is already stale, because poseVersion_ must move with each
// change. physicsMoved_ keeps an object that is already queued from being reported again.
void SceneObject::touchPose() {
    ++poseVersion_;
    worldStale_ = true;
    if (trackedColliders_ > 0 && !physicsMoved_) engine_->physics().objectMoved(*this);
    for (auto& c : children_) c->touchPose();
}

// Asking the parent for world() refreshes stale ancestors first. Scale comes first, then rotation,
// then the offset: local x = 3 under an unrotated parent at x = 1 with scale 2 gives 1 + 2 x 3 =
// 7.
void SceneObject::refreshWorld() const {
    if (!parent_) {
        world_ = {localPosition_, localRotation_, localScale_};
    } else {
        const WorldPose& p = parent_->world();
        world_ = {p.position + p.rotation.rotate(p.scale * localPosition_), p.rotation * localRotation_,
                  p.scale * localScale_};
    }
    worldStale_ = false;
}

void SceneObject::setLocalScale(Vec3 s) {
    localScale_ = s;
    touchPose();
}

void SceneObject::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    touchPose();
}

void SceneObject::setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    touchPose();
}

// Undoes the steps of refreshWorld() in reverse: under an unrotated parent at x = 1 with scale 2,
// world x = 7 gives (7 - 1) / 2 = 3. A parent scale that is almost zero is replaced by 1, so the
// result stays finite.
Vec3 SceneObject::localPositionFor(Vec3 p) const {
    if (!parent_) return p;
    Vec3 s = parent_->lossyScale();
    auto safe = [](float v) { return std::fabs(v) < 1e-12f ? 1.0f : v; };
    Vec3 local = parent_->rotation().inverse().rotate(p - parent_->position());
    return {local.x / safe(s.x), local.y / safe(s.y), local.z / safe(s.z)};
}

void SceneObject::setPosition(Vec3 p) {
    setLocalPosition(localPositionFor(p));
}

// World rotation is parent times local, so the parent's inverse goes on the left.
void SceneObject::setRotation(Quat q) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

void SceneObject::setPose(Vec3 p, Quat q) {
    // Neither local value depends on the other: the parent's pose is all they read.
    localPosition_ = localPositionFor(p);
    localRotation_ = (parent_ ? parent_->rotation().inverse() * q : q).normalized();
    touchPose();
}

// A turn about a world axis multiplies the world rotation from the left; a turn about the object's
// own axis multiplies the local one from the right and needs no parent.
void SceneObject::rotate(Vec3 axis, float degrees, bool worldAxis) {
    Quat r = Quat::angleAxis(degrees, axis);
    if (worldAxis) {
        setRotation(r * rotation());
    } else {
        setLocalRotation(localRotation_ * r);
    }
}

// The offset from the point is turned first, then the object itself. From x = 3 around x = 1, a
// half turn about y makes the offset 2 into -2 and ends at x = -1.
void SceneObject::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat r = Quat::angleAxis(degrees, axis);
    setPosition(point + r.rotate(position() - point));
    setRotation(r * rotation());
}

void SceneObject::lookAt(Vec3 target, Vec3 up) {
    setRotation(Quat::lookRotation(target - position(), up));
}

void SceneObject::destroy() {
    if (destroyed_ || markedForDestroy_) return;
    markedForDestroy_ = true;
    engine_->markForDestroy(*this);
}

// Children go first, so their hooks run before this object's components are destroyed. During
// engine shutdown the disabled and destroyed hooks are skipped.
void SceneObject::destroyTree() {
    if (destroyed_) return;
    bool wasActive = activeInHierarchy() && !engine_->isShuttingDown();
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->destroyTree();
    if (isLive() && !engine_->isShuttingDown()) engine_->physics().forget(*this);
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        if (wasActive && c.live_) {
            c.live_ = false;
            engine_->relist(c);
            c.onDisabled();
        }
        // Only a component whose onCreated() ran gets onDestroyed(). Routines and delayed calls
        // are cleared after the hooks, so that those started by a hook end too.
        if (c.created_ && !engine_->isShuttingDown()) c.onDestroyed();
        engine_->routines().stopAllOf(c);
        engine_->delayedCalls().cancelAllOf(c);
        c.destroyed_ = true;
        engine_->relist(c);
        engine_->physics().structureChanged();
    }
    if (physicsMoved_) engine_->physics().objectGone(*this);
    destroyed_ = true;
    ++engine_->sceneVersion_;
}

void SceneObject::destroyNow() {
    if (destroyed_) return;
    auto self = shared_from_this();  // keep alive while the hooks run
    destroyTree();
    detach();
    components_.clear();
    children_.clear();
}

// setParent() first makes a child a root at its world position and rotation. detach() then takes
// it out of the old scene's roots, so tearing down that list no longer reaches it.
void SceneObject::keepAcrossLoads() {
    if (destroyed_ || isPersistent()) return;
    if (parent_) setParent(nullptr, true);
    auto self = detach();
    engine_->adoptRoot(self, *engine_->persistent_);
}

}  // namespace haulroad
