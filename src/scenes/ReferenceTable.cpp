// Resolution of the references of a scene, after all of its files are read.
#include "scenes/ReferenceTable.h"

#include "scenes/ObjectPath.h"

namespace haulroad {

int ReferenceTable::add(std::string path, int base, SourcePos pos) {
    pending_.push_back({std::move(path), base, std::move(pos)});
    // The first reference gets -2, the second -3, and so on, which leaves -1 for no object and 0
    // upwards for real indices.
    return -2 - static_cast<int>(pending_.size() - 1);
}

int ReferenceTable::resolve(const SceneDef& scene, int target, std::vector<ContentError>& errors) const {
    // Real indices and -1 pass through unchanged, so a target already resolved is not looked up
    // again.
    if (target > -2) return target;
    // Undoes the numbering of add: -3 gives entry 1. The entries must not be cleared between add
    // and this call.
    const Pending& p = pending_[static_cast<std::size_t>(-2 - target)];
    ObjectPath::Result r = ObjectPath::resolve(scene, p.base, p.path);
    if (r.index < 0) {
        errors.push_back({p.pos.file, p.pos.line,
                          "the reference '" + p.path +
                              "' resolves to nothing: " + (r.why.empty() ? "it names no object" : r.why)});
        // checkBindings skips a negative target, so a binding whose reference failed is not
        // reported a second time there.
        return -1;
    }
    return r.index;
}

void ReferenceTable::resolveValue(const SceneDef& scene, ValueDef& v,
                                  std::vector<ContentError>& errors) const {
    if (v.kind == ValueDef::Kind::Ref) v.target = resolve(scene, v.target, errors);
    // Lists may hold lists, so the search goes down to the references at every depth.
    for (auto& i : v.items) resolveValue(scene, i, errors);
}

void ReferenceTable::resolveAll(SceneDef& scene, std::vector<ContentError>& errors) const {
    for (auto& o : scene.objects) {
        for (auto& c : o.components) {
            for (auto& f : c.fields) resolveValue(scene, f.value, errors);
            for (auto& b : c.onClick) b.target = resolve(scene, b.target, errors);
        }
    }
}

}  // namespace haulroad
