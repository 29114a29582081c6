// A scene object: a name, a tag, its own active flag, an ordered list of children, a transform and
// its components. Create one with Engine::createObject; the engine (or its parent) owns it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

namespace haulroad {

class Engine;
class TypeInfo;

template <class T>
const TypeInfo& typeOf();

class SceneObject : public std::enable_shared_from_this<SceneObject> {
  public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);

    bool activeSelf() const { return activeSelf_; }
    /// Active when it and all its parents are active.
    bool activeInHierarchy() const;
    /// Runs the created/enabled or disabled hooks of every object whose activity in the hierarchy
    /// changes; deactivation also ends their routines and physics overlaps (without events).
    void setActive(bool on);

    SceneObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    /// Child i, or nullptr when i is out of range.
    SceneObject* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    /// The first direct child of that name, or nullptr.
    SceneObject* findChild(const std::string& name) const;
    std::size_t indexInParent() const;
    /// Moves the object under `newParent` (nullptr: to the root of its scene), appended last.
    void setParent(SceneObject* newParent, bool keepWorldPose = true);

    // Transform. Local values are relative to the parent; world values are derived.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    Vec3 position() const { return world().position; }
    void setPosition(Vec3 p);
    Quat rotation() const { return world().rotation; }
    void setRotation(Quat q);
    /// setPosition(p) then setRotation(q) as one change: the same local values, and the subtree is
    /// marked stale once rather than twice.
    void setPose(Vec3 p, Quat q);
    Vec3 eulerAngles() const { return rotation().euler(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::fromEuler(degrees)); }
    Vec3 localEulerAngles() const { return localRotation_.euler(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::fromEuler(degrees)); }
    Vec3 lossyScale() const { return world().scale; }
    /// Turns about an axis by `degrees`; the axis is in the object's own frame unless `worldAxis`.
    void rotate(Vec3 axis, float degrees, bool worldAxis = false);
    /// Turns about a world axis through a world point, moving the position with it.
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    /// Points the object's forward (+z) at the target point.
    void lookAt(Vec3 target, Vec3 up = {0, 1, 0});
    /// Bumped whenever the object's world pose or scale may have changed (it, or a parent, was
    /// moved, turned, scaled or reparented); the physics world re-reads the pose then.
    std::uint64_t poseVersion() const { return poseVersion_; }

    // Components.
    template <class T>
    T* addComponent() {
        auto c = std::make_shared<T>();
        return static_cast<T*>(attach(c, typeOf<T>()));
    }
    Component* addComponent(const TypeInfo& type);
    template <class T>
    T* component() const {
        for (auto& c : components_) {
            if (auto t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> components() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (auto t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
        }
        return out;
    }
    const std::vector<std::shared_ptr<Component>>& allComponents() const { return components_; }
    /// The first component whose type is named `typeName`, or nullptr.
    Component* componentNamed(const std::string& typeName) const;

    /// Destroys the object and its children at the end of the frame.
    void destroy();
    /// Destroys the object and its children at once.
    void destroyNow();
    bool isDestroyed() const { return destroyed_; }
    bool isMarkedForDestroy() const { return markedForDestroy_; }

    /// Keeps the object (moved to the root) alive across scene loads.
    void keepAcrossLoads();
    bool isPersistent() const { return scene_ && scene_->persistent; }
    /// True while the object belongs to a loaded scene (not one still being built off-screen).
    /// Inline: every hook and every collider of every frame asks.
    bool isLive() const { return scene_ && scene_->live; }

  private:
    friend class Engine;
    friend class PhysicsWorld;
    Component* attach(std::shared_ptr<Component> c, const TypeInfo& type);
    void setHierarchyActive(bool becameActive);
    void runActivation(Component& c);
    void runDeactivation(Component& c);
    void destroyTree();
    void touchPose();
    /// The local position that puts the object at world position `p` under its parent now.
    Vec3 localPositionFor(Vec3 p) const;
    /// The world values, derived from the parent's when a change made them stale. Every change
    /// of a local value goes through touchPose, which marks the whole subtree stale.
    struct WorldPose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    const WorldPose& world() const {
        if (worldStale_) refreshWorld();
        return world_;
    }
    void refreshWorld() const;
    std::shared_ptr<SceneObject> detach();

    Engine* engine_;
    Scene* scene_ = nullptr;
    // Beside the scene: the physics step reads both for every collider.
    std::uint64_t poseVersion_ = 0;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool markedForDestroy_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::shared_ptr<SceneObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    mutable WorldPose world_{};
    mutable bool worldStale_ = true;
    // The physics world's bookkeeping: how many of the object's own colliders are live, and
    // whether a move of the object is queued for the next step's fitting.
    int trackedColliders_ = 0;
    bool physicsMoved_ = false;
};

}  // namespace haulroad
