// A component is one role of a scene object. Every component has an enabled flag and the lifecycle
// hooks; behaviours (Behaviour.h) are the components that the frame loop also updates.
#pragma once

#include <cstdint>
#include <memory>

namespace haulroad {

class Engine;
class SceneObject;
class TypeInfo;
class Collider;

/// The hooks that the frame loop calls on every live behaviour, each from a list of its own.
enum class FrameHook : std::uint8_t { FixedUpdate, Update, LateUpdate, ImmediateUi };
inline constexpr int kFrameHookCount = 4;

class Component : public std::enable_shared_from_this<Component> {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    Engine& engine() const;
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    /// Switching the flag runs the enabled or disabled hook when the object is active.
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }
    bool hasStarted() const { return started_; }

    // Lifecycle hooks, in the order the frame loop documents in Engine.h. The frame hooks' own
    // bodies tell the engine that the class does not override them, so it stops calling them: an
    // override does its work without calling these.
    virtual void onCreated() {}
    virtual void onEnabled() {}
    virtual void onDisabled() {}
    virtual void onStarted() {}
    virtual void onFixedUpdate() { notOverridden(FrameHook::FixedUpdate); }
    virtual void onUpdate() { notOverridden(FrameHook::Update); }
    virtual void onLateUpdate() { notOverridden(FrameHook::LateUpdate); }
    virtual void onImmediateUi() { notOverridden(FrameHook::ImmediateUi); }
    virtual void onTriggerEntered(Collider& /*other*/) {}
    virtual void onTriggerExited(Collider& /*other*/) {}
    virtual void onCollisionBegan(Collider& /*other*/) {}
    virtual void onDestroyed() {}

  protected:
    Component() = default;
    /// Behaviours take part in the per-frame hooks; plain state components do not.
    bool updatesEachFrame_ = false;

  private:
    friend class SceneObject;
    friend class Engine;
    friend class RoutineScheduler;

    void notOverridden(FrameHook hook);
    static constexpr std::uint8_t bit(FrameHook h) {
        return static_cast<std::uint8_t>(1u << static_cast<int>(h));
    }

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // the enabled hook ran last (not the disabled one)
    bool destroyed_ = false;
    int routineCount_ = 0;
    std::uint64_t sequence_ = 0;    // creation order: the order in which hooks of one kind run
    std::uint8_t idleHooks_ = 0;    // frame hooks found not overridden
    std::uint8_t listedHooks_ = 0;  // frame hooks whose engine list holds this component
};

}  // namespace haulroad
