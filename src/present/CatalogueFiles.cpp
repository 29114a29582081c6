/*
 * Reads one table of a TOML catalogue into a map from name to path under the root; a failed parse
 * comes back as `error` with no files.
 */
#include "present/CatalogueFiles.h"

#include <toml++/toml.h>

namespace haulroad::present {

CatalogueFiles readCatalogueFiles(const std::filesystem::path& root, const std::filesystem::path& catalogue,
                                  const std::string& kind) {
    CatalogueFiles out;
    toml::table table;
    try {
        table = toml::parse_file(catalogue.string());
    } catch (const toml::parse_error& e) {
        out.error = catalogue.string() + ": " + std::string(e.description());
        return out;
    }
    // A missing table gives no files and no error, and an entry that is not a string is skipped.
    if (const toml::table* entries = table[kind].as_table()) {
        for (const auto& [name, file] : *entries) {
            if (auto path = file.value<std::string>()) out.files[std::string(name.str())] = root / *path;
        }
    }
    return out;
}

}  // namespace haulroad::present
