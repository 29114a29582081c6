// Finds what a step acts on: the object at a PATH and the component of a class on it, each with
// a message that says which part was not found.
#pragma once

#include <string>

#include "app/PathResolver.h"
#include "platform/engine/SceneObject.h"

namespace haulroad::app {

class TargetFinder {
  public:
    explicit TargetFinder(const PathResolver& paths) : paths_(paths) {}

    template <class T>
    struct Found {
        T* target = nullptr;
        std::string error;  // set when target is null
    };

    Found<SceneObject> object(const scenario::ScenePath& path) const;
    /// The first component of the class named `type` on the object at `path`.
    Found<Component> component(const scenario::ScenePath& path, const std::string& type) const;

    template <class T>
    Found<T> component(const scenario::ScenePath& path) const {
        Found<Component> c = component(path, T::kTypeName);
        if (!c.target) return {nullptr, c.error};
        return {static_cast<T*>(c.target), {}};
    }

    const PathResolver& paths() const { return paths_; }

  private:
    const PathResolver& paths_;
};

}  // namespace haulroad::app
