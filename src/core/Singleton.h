// A behaviour of which one instance serves the whole run: found in the loaded scenes or made on
// first use, kept across scene loads; any later copy removes its own object.
//
// The getter takes the engine explicitly, Instance(engine()), rather than reaching a process-wide
// one: the engine is the one that owns the scenes searched and the object made, and tests run with
// a fresh engine each. An instance left over from another engine is not handed out.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

namespace haulroad {

template <class T>
class Singleton : public Behaviour {
  public:
    /// The one instance. Weak: it reads as empty once its object is gone.
    static inline Ref<T> _instance;
    /// Serialises the getter. Recursive, as a monitor is, so that an Init that asks for the
    /// instance again cannot deadlock.
    static inline std::recursive_mutex _lock;
    /// Kept for the state dump; nothing sets it.
    static inline bool applicationIsQuitting = false;

    /// The one T of `engine`, found or created (see the file comment).
    static T& Instance(Engine& engine) {
        std::lock_guard<std::recursive_mutex> hold(_lock);
        if (T* t = current(engine)) return *t;
        std::vector<T*> found = engine.template findObjectsOfType<T>();
        _instance.reset(found.empty() ? nullptr : found.front());
        if (found.size() > 1) {
            engine.log(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                "Reopening the scene might fix it.");
            return *found.front();
        }
        if (found.empty()) {
            SceneObject& o = engine.createObject("");
            T* made = o.template addComponent<T>();  // runs the creation hook at once
            _instance.reset(made);
            o.setName(std::string("(singleton) ") + T::kTypeName);
            o.keepAcrossLoads();
            return *made;
        }
        engine.log("[Singleton] Using instance already created: " + found.front()->object().name());
        return *found.front();
    }

  protected:
    /// The creation hook: the first T becomes the instance and runs Init; a later copy destroys its
    /// own object at the end of the frame and does not run Init.
    void onCreated() override {
        T* self = static_cast<T*>(this);
        T* existing = current(engine());
        if (!existing) {
            _instance.reset(self);
            Init();
        } else if (existing != self) {
            object().destroy();
        } else {
            Init();
        }
        object().keepAcrossLoads();
    }

    virtual void Init() {}

  private:
    static T* current(Engine& engine) {
        T* t = _instance.get();
        return t && &t->engine() == &engine ? t : nullptr;
    }
};

}  // namespace haulroad
