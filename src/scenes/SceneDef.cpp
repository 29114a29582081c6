#include "scenes/SceneDef.h"

#include "scenes/ObjectPath.h"

namespace haulroad {

bool ValueDef::holdsRef() const {
    if (kind == Kind::Ref) return true;
    for (const auto& i : items) {
        if (i.holdsRef()) return true;
    }
    return false;
}

int SceneDef::find(const std::string& path) const {
    return ObjectPath::resolve(*this, -1, path).index;
}

std::string SceneDef::pathOf(int index) const {
    // The names from the object up, then joined once: building the path by prepending each
    // parent would copy it once per level.
    std::vector<const std::string*> names;
    std::size_t length = 0;
    for (int at = index;
         at >= 0 && static_cast<std::size_t>(at) < objects.size() && names.size() <= objects.size();
         at = objects[static_cast<std::size_t>(at)].parent) {
        names.push_back(&objects[static_cast<std::size_t>(at)].name);
        length += names.back()->size() + 1;
    }
    std::string out;
    out.reserve(length);
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += **it;
    }
    return out;
}

}  // namespace haulroad
