// Reads the value of one component field from a scene file, in the shape the field's kind wants:
// a literal, a vector, an asset of the catalogue, a reference or a list of these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <toml++/toml.h>

#include "scenes/AssetCatalogue.h"
#include "scenes/ContentError.h"
#include "scenes/ReferenceTable.h"
#include "scenes/SceneDef.h"

namespace haulroad {

class FieldValueReader {
  public:
    FieldValueReader(const AssetCatalogue& assets, ReferenceTable& references,
                     std::vector<ContentError>& errors)
        : assets_(assets), references_(references), errors_(errors) {}

    /// A value for a field of kind `kind` ("list" items are read by their own shape); `what` names
    /// the field in messages ("Type.field"). A reference is left as a placeholder of the table.
    std::optional<ValueDef> read(const std::string& file, int base, const toml::node& n,
                                 const std::string& kind, const std::string& what);

    /// A 64-bit integer of the file narrowed to 32 bits; out of range is an error and reads 0.
    std::int32_t toInt(std::int64_t i, const std::string& file, int line);

    /// Exactly `count` numbers, or nothing.
    static std::optional<std::vector<float>> numbers(const toml::node& n, std::size_t count);

  private:
    void error(const std::string& file, int line, std::string message) {
        errors_.push_back({file, line, std::move(message)});
    }

    const AssetCatalogue& assets_;
    ReferenceTable& references_;
    std::vector<ContentError>& errors_;
};

}  // namespace haulroad
