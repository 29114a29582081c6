// The containment check for content paths.
#include "scenes/ContentPath.h"

#include <system_error>

namespace haulroad {

std::string ContentPath::problem(const std::filesystem::path& root, std::string_view rel) {
    namespace fs = std::filesystem;
    // On Windows "/x" and "C:x" do not count as absolute, yet both drop the root when joined to
    // it, so root name and root directory are tested too.
    const fs::path path{std::string(rel)};
    const std::string quoted = "the path '" + std::string(rel) + "'";
    if (rel.empty()) return "the path is empty";
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory())
        return quoted + " is absolute: content paths are relative to the content root";
    // Folding brings an escaping `..` to the front: "a/../b" becomes "b", while "a/../../b"
    // becomes "../b" and is refused without touching the disk.
    const fs::path normal = path.lexically_normal();
    if (!normal.empty() && *normal.begin() == "..") return quoted + " leaves the content root";
    // Where it really leads: a link inside the root may point anywhere.
    std::error_code ec;
    // The root is resolved as well, since it may itself be a link and would then not match the
    // resolved file path.
    const fs::path realRoot = fs::weakly_canonical(root.empty() ? fs::path(".") : root, ec);
    if (ec) return {};
    const fs::path real = fs::weakly_canonical(realRoot / normal, ec);
    if (ec) return {};
    // With the root at /c, a link to /d/x gives "../d/x".
    const fs::path inside = real.lexically_relative(realRoot);
    if (inside.empty() || *inside.begin() == "..") return quoted + " leads out of the content root (a link)";
    return {};
}

}  // namespace haulroad
