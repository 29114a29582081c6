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
    std::string out;
    for (int at = index; at >= 0 && static_cast<std::size_t>(at) < objects.size();
         at = objects[static_cast<std::size_t>(at)].parent) {
        out = out.empty() ? objects[static_cast<std::size_t>(at)].name
                          : objects[static_cast<std::size_t>(at)].name + "/" + out;
    }
    return out;
}

}  // namespace haulroad
