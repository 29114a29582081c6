// Reads one [[object]] table of a scene file: its place in the tree, name, tag, flags, transform,
// and its components with their fields and button bindings. Includes are the file reader's job.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <toml++/toml.h>

#include "scenes/AssetCatalogue.h"
#include "scenes/ContentError.h"
#include "scenes/FieldValueReader.h"
#include "scenes/ReferenceTable.h"
#include "scenes/SceneDef.h"

namespace haulroad {

class Component;
struct FieldInfo;
class TypeInfo;

class ObjectReader {
  public:
    ObjectReader(const AssetCatalogue& assets, ReferenceTable& references, std::vector<ContentError>& errors)
        : references_(references), errors_(errors), values_(assets, references, errors) {}

    /// The object of table `t` in `file`, its parent found among the objects of `scene` read so
    /// far (relative to object `base`, -1: the scene root); nothing when it cannot be placed.
    std::optional<ObjectDef> read(const SceneDef& scene, const std::string& file, int base,
                                  const toml::table& t);

    /// A component of type `typeName` from a table of its fields alone (no `type` key): the
    /// `[level]` table of a level file, which describes the level's root.
    std::optional<ComponentDef> readFieldsOf(const std::string& typeName, const std::string& file, int base,
                                             const toml::table& t);

  private:
    void error(const std::string& file, int line, std::string message) {
        errors_.push_back({file, line, std::move(message)});
    }
    void error(const SourcePos& pos, std::string message) { error(pos.file, pos.line, std::move(message)); }

    std::optional<Vec3> readVec3(const std::string& file, const toml::table& t, const char* key);
    std::optional<ComponentDef> readComponent(const std::string& file, int base, const toml::table& t);
    // The fields of `t` as a component of `type` (its `type` key already read, when it has one).
    ComponentDef readFields(const std::string& file, int base, const toml::table& t, const TypeInfo& type,
                            bool typeKeyAllowed);
    void readBindings(const std::string& file, int base, const TypeInfo& type, const toml::node& node,
                      std::vector<BindingDef>& out);
    // The kind a field's value must have, learnt from a fresh component of the type.
    std::string expectedKind(const TypeInfo& type, const FieldInfo& f);

    ReferenceTable& references_;
    std::vector<ContentError>& errors_;
    FieldValueReader values_;
    std::map<std::string, std::shared_ptr<Component>> probes_;
};

}  // namespace haulroad
