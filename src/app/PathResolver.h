// Finds the scene object that a scenario PATH names, and writes a PATH back for an object, so that
// the state dump's references can be pasted into a script.
#pragma once

#include <string>

#include "app/Scenario.h"

namespace haulroad {
class Engine;
class SceneObject;
}  // namespace haulroad

namespace haulroad::app {

class PathResolver {
  public:
    explicit PathResolver(const Engine& engine) : engine_(engine) {}

    struct Result {
        SceneObject* object = nullptr;
        /// Empty on success; otherwise which segment did not resolve and why.
        std::string error;
    };

    /// Objects of the active scene come first, then the persistent set; within each search the
    /// active objects (in the hierarchy) are preferred to inactive ones.
    Result resolve(const scenario::ScenePath& path) const;

    /// A path that resolve() maps back to `object`: names where they are unambiguous, child indices
    /// where they are not. Names holding spaces need quotes when pasted into a script.
    std::string pathOf(const SceneObject& object) const;

  private:
    SceneObject* firstMatching(bool (*match)(const SceneObject&, const std::string&),
                               const std::string& key) const;
    Result resolveFirst(const scenario::PathSegment& segment) const;
    bool resolvesTo(const std::string& text, const SceneObject& object) const;
    /// " (did you mean 'X'?)" for the object name nearest to `name`, or "".
    std::string nearestName(const std::string& name) const;

    const Engine& engine_;
};

}  // namespace haulroad::app
