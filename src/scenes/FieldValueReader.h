// Reads the value of one component field from a scene file, in the shape the field's kind wants:
// a literal, a vector, an asset of the catalogue, a reference or a list of these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <toml++/toml.h>

#include "platform/engine/FieldRange.h"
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
    /// the field in messages ("Type.field"). Every number it holds must be in `range`, checked
    /// before it is narrowed to the field's type. A reference is left as a placeholder of the table.
    std::optional<ValueDef> read(const std::string& file, int base, const toml::node& n,
                                 const std::string& kind, const std::string& what,
                                 const FieldRange& range = FieldRange::any());

    /// A 64-bit integer of the file narrowed to 32 bits; out of range is an error and reads 0.
    std::int32_t toInt(std::int64_t i, const std::string& file, int line);

    /// Exactly `count` numbers, or nothing.
    static std::optional<std::vector<float>> numbers(const toml::node& n, std::size_t count);

    /// Empty when every number `n` holds is in `range`, else "must be positive, got [-3, -1, -110]"
    /// with the numbers as the file wrote them.
    static std::string checkRange(const toml::node& n, const FieldRange& range);
    /// The value as a message shows it: 12, [1.5, nan, 0], "abc", true, a table.
    static std::string show(const toml::node& n);
    /// A number of the file as a float; one beyond the float's range becomes an infinity of its
    /// sign instead of an undefined conversion (the range check refuses it).
    static float narrow(double x);

  private:
    void error(const std::string& file, int line, std::string message) {
        errors_.push_back({file, line, std::move(message)});
    }

    const AssetCatalogue& assets_;
    ReferenceTable& references_;
    std::vector<ContentError>& errors_;
};

}  // namespace haulroad
