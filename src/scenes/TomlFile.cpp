#include "scenes/TomlFile.h"

#include <fstream>
#include <sstream>

namespace haulroad {

std::optional<toml::table> TomlFile::parse(const std::filesystem::path& root, const std::string& rel,
                                           std::vector<ContentError>& errors) {
    std::ifstream in(root / rel, std::ios::binary);
    if (!in) {
        errors.push_back({rel, 0, "cannot read the file (missing or unreadable)"});
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return toml::parse(text.str(), rel);
    } catch (const toml::parse_error& e) {
        errors.push_back({rel, static_cast<int>(e.source().begin.line),
                          "malformed TOML: " + std::string(e.description())});
    }
    return std::nullopt;
}

}  // namespace haulroad
