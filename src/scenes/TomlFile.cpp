// Content files are read whole, bounded, and parsed with their path as the source name.
#include "scenes/TomlFile.h"

#include "platform/services/InputFile.h"
#include "scenes/ContentPath.h"

namespace haulroad {

std::optional<toml::table> TomlFile::parse(const std::filesystem::path& root, const std::string& rel,
                                           std::vector<ContentError>& errors,
                                           std::vector<SourceFile>* sources) {
    if (std::string why = ContentPath::problem(root, rel); !why.empty()) {
        errors.push_back({rel, 0, "cannot read the file: " + why});
        return std::nullopt;
    }
    std::string text;
    if (std::string why = InputFile::read(root / rel, kMaxFileBytes, "a content file", text); !why.empty()) {
        errors.push_back({rel, 0,
                          why == "does not exist" ? "cannot read the file (missing or unreadable)"
                                                  : "cannot read the file: it " + why});
        return std::nullopt;
    }
    if (sources) sources->push_back(SourceFile::of(rel, text));
    try {
        return toml::parse(text, rel);
    } catch (const toml::parse_error& e) {
        errors.push_back({rel, static_cast<int>(e.source().begin.line),
                          "malformed TOML: " + std::string(e.description())});
    }
    return std::nullopt;
}

}  // namespace haulroad
