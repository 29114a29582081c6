// Turns the typed values written in a script into engine values and compares them, in the terms of
// the field they are meant for: a bare word names an object for a reference field, "x,y,z" is a
// vector, floats compare within 1e-4.
#pragma once

#include <string>
#include <variant>

#include "app/PathResolver.h"
#include "app/Scenario.h"
#include "platform/engine/Value.h"

namespace haulroad::app {

class LiteralConverter {
  public:
    /// How close two floats must be to count as equal in an expectation.
    static constexpr float kFloatTolerance = 1e-4f;

    explicit LiteralConverter(const PathResolver& paths) : paths_(paths) {}

    /// The value to store into a field (or static) that holds `current` now. References are
    /// resolved as paths (`""` clears them); on failure, the reason.
    std::variant<Value, std::string> toValue(const scenario::Literal& literal, const Value& current) const;

    /// Whether `actual` equals what the script wrote.
    bool matches(const Value& actual, const scenario::Literal& expected) const;

    /// `value` as a script would write it, for "got ..." in messages.
    std::string describe(const Value& value) const;

  private:
    const PathResolver& paths_;
};

}  // namespace haulroad::app
