// The JSON state of a run: time, scenes, the object trees with every declared field, the prefs,
// the class-wide statics and the journal. docs/dump.md describes the format.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "app/PathResolver.h"

namespace haulroad {
class Engine;
class Journal;
class PrefsStore;
class SceneObject;
struct Value;
}  // namespace haulroad

namespace haulroad::app {

class StateDump {
  public:
    using Json = nlohmann::ordered_json;

    /// `prefs` may be null (an engine without services): the dump then has no prefs.
    StateDump(const Engine& engine, const Journal& journal, const PrefsStore* prefs,
              const PathResolver& paths)
        : engine_(engine), journal_(journal), prefs_(prefs), paths_(paths) {}

    Json state() const;
    /// One object with its components and children.
    Json object(const SceneObject& object) const;
    /// The document as printed: indented, with any invalid UTF-8 in names replaced.
    static std::string text(const Json& json);
    /// A reflected value: numbers, strings, arrays for vectors and lists, paths for references.
    Json value(const Value& value) const;

  private:
    Json prefs() const;
    /// Every material the scene's components point at, by name; a renderer's own copy is shown
    /// with its renderer instead.
    Json materials() const;
    Json statics() const;
    Json journal() const;
    /// The buttons of the last immediate-mode pass, in drawing order.
    Json immediate() const;

    const Engine& engine_;
    const Journal& journal_;
    const PrefsStore* prefs_;
    const PathResolver& paths_;
};

}  // namespace haulroad::app
