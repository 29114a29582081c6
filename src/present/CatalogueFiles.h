// The files behind the asset catalogue's names, for the desktop's sound and images: the table
// `kind` ("clips", "textures") of the catalogue file, name = file relative to the content root.
// The game's loader has already checked the catalogue, so a problem here is only reported.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace haulroad::present {

struct CatalogueFiles {
    std::map<std::string, std::filesystem::path> files;
    std::string error;  // empty when the catalogue was read
};

CatalogueFiles readCatalogueFiles(const std::filesystem::path& root, const std::filesystem::path& catalogue,
                                  const std::string& kind);

}  // namespace haulroad::present
