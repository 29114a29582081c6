// The numbers a reflected field accepts, declared once beside the field in its class's describe().
// Content, the scenario runner's `set` and every other write by name are checked against it, and
// `haulroad types` shows it. A float or vector field that declares nothing takes any finite number
// of at most kLimit in size; an int field takes any 32-bit int; an enum field must name its values.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Value.h"

namespace haulroad {

class FieldRange {
  public:
    /// No level places, sizes or times anything beyond this (metres, degrees, seconds, coins).
    static constexpr double kLimit = 1e6;

    /// Every number: the default of int, bool, string, reference and asset fields.
    static FieldRange any() { return FieldRange(Kind::Any, 0, 0, false); }
    /// A finite number of at most kLimit in size: the default of float and vector fields.
    static FieldRange finite() { return FieldRange(Kind::Interval, -kLimit, kLimit, false); }
    /// Above 0 (and at most kLimit): sizes, radii, masses.
    static FieldRange positive() { return FieldRange(Kind::Interval, 0, kLimit, true); }
    /// 0 or more (and at most kLimit): speeds, distances, counts, prices.
    static FieldRange nonNegative() { return FieldRange(Kind::Interval, 0, kLimit, false); }
    /// From 0 to 1: volumes, weights.
    static FieldRange unitInterval() { return FieldRange(Kind::Interval, 0, 1, false); }
    /// From `low` to `high`, both included.
    static FieldRange between(double low, double high) {
        return FieldRange(Kind::Interval, low, high, false);
    }
    /// An enum stored as an int: 0 for names[0], 1 for names[1], ...
    static FieldRange choices(std::vector<std::string> names);

    /// Empty when `x` is allowed, else what it must be instead: "must be positive", "must be
    /// finite", "must be at most 1000000".
    std::string check(double x) const;
    /// Checks every number `v` holds (an int, a float, a vector's components, a list's items):
    /// empty when all are allowed, else "must be positive, got [-3, -1, -110]".
    std::string check(const Value& v) const;
    /// How the reference shows it: "any", "finite, |x| <= 1000000", "> 0, <= 1000000", "1 to 179", "0 to 1",
    /// "0 = Box, 1 = Circle".
    std::string describe() const;
    bool isAny() const { return kind_ == Kind::Any; }

    /// The shortest text that reads back as `x` ("0.1", "-110", "1e+300", "nan", "inf").
    static std::string show(double x);
    static std::string show(float x);
    /// `v` as the message shows it: a number, or [a, b, c] for vectors and lists.
    static std::string show(const Value& v);

  private:
    enum class Kind { Any, Interval, Choices };
    FieldRange(Kind kind, double low, double high, bool lowOpen)
        : kind_(kind), low_(low), high_(high), lowOpen_(lowOpen) {}

    Kind kind_;
    double low_;
    double high_;
    bool lowOpen_;  // the low end itself is refused (positive)
    std::vector<std::string> names_;
};

/// The range a field of type X has unless it declares one.
template <class X>
FieldRange defaultRangeOf() {
    if constexpr (std::is_same_v<X, float> || std::is_same_v<X, Vec2> || std::is_same_v<X, Vec3>) {
        return FieldRange::finite();
    } else if constexpr (requires { typename X::value_type; } && !std::is_same_v<X, std::string>) {
        return defaultRangeOf<typename X::value_type>();
    } else {
        return FieldRange::any();
    }
}

}  // namespace haulroad
