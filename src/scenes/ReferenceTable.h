// The references a scene file writes ({ ref = "Path" } and binding targets), kept as written and
// resolved once the whole scene is read, since a reference may point to an object declared later.
#pragma once

#include <string>
#include <vector>

#include "scenes/ContentError.h"
#include "scenes/SceneDef.h"

namespace haulroad {

class ReferenceTable {
  public:
    /// Records a reference to `path`, read relative to object `base` (-1: the scene root), and
    /// returns the placeholder to store in its place: an index below -1 that resolveAll replaces.
    int add(std::string path, int base, SourcePos pos);

    /// Replaces every placeholder in the fields and bindings of `scene` by the object it names, or
    /// by -1 with a located error when it names nothing.
    void resolveAll(SceneDef& scene, std::vector<ContentError>& errors) const;

    void clear() { pending_.clear(); }

  private:
    struct Pending {
        std::string path;
        int base = -1;
        SourcePos pos;
    };

    int resolve(const SceneDef& scene, int target, std::vector<ContentError>& errors) const;
    void resolveValue(const SceneDef& scene, ValueDef& v, std::vector<ContentError>& errors) const;

    std::vector<Pending> pending_;
};

}  // namespace haulroad
