// Every file the content names (the index, the catalogue, scenes, includes, asset files) lies inside
// the content root: a path is relative to it and may not leave it, by `..` or by a link.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace haulroad {

class ContentPath {
  public:
    /// What is wrong with `rel` as the path of a file under `root`, as a message that names it
    /// ("the path '/etc/passwd' is absolute: ..."); empty when the file it names (existing or not)
    /// is inside the root. A link inside the root counts by where it really leads.
    static std::string problem(const std::filesystem::path& root, std::string_view rel);
};

}  // namespace haulroad
