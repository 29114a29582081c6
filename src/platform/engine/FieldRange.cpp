/*
 * Tests numbers against a declared range and words the refusal. A Value is first flattened into
 * doubles, which then go one by one through the single-number check until one fails; an empty
 * string means accepted. Refusals and describe() write interval bounds through show(), so both
 * print a limit the same way.
 */
#include "platform/engine/FieldRange.h"

#include <charconv>
#include <cmath>

#include "platform/services/NumberText.h"

namespace haulroad {
namespace {

template <class F>
std::string shortest(F x) {
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
    char buf[64];
    // Whole numbers below 1e15 are printed as integers, so the limit reads 1000000 and not 1e+06.
    // The size bound also keeps the cast within long long.
    if (x == std::floor(x) && std::fabs(x) < 1e15) {
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(x));
        return std::string(buf, r.ptr);
    }
    return shortestText(x);
}

// Every number `v` holds, in order; strings, references and assets hold none.
void numbersIn(const Value& v, std::vector<double>& out) {
    if (auto i = v.as<std::int32_t>()) {
        out.push_back(*i);
    } else if (auto f = v.as<float>()) {
        out.push_back(*f);
    } else if (auto v2 = v.as<Vec2>()) {
        out.insert(out.end(), {v2->x, v2->y});
    } else if (auto v3 = v.as<Vec3>()) {
        out.insert(out.end(), {v3->x, v3->y, v3->z});
    } else if (auto l = v.as<ValueList>()) {
        // Recurses, so lists inside lists are flattened too, in reading order.
        for (const Value& item : *l) numbersIn(item, out);
    }
}

}  // namespace

FieldRange FieldRange::choices(std::vector<std::string> names) {
    // Three names give the range 0 to 2. An empty list gets 0 to 0, because size() - 1 would wrap
    // round to a huge unsigned number.
    FieldRange r(Kind::Choices, 0, names.empty() ? 0 : static_cast<double>(names.size() - 1), false);
    r.names_ = std::move(names);
    return r;
}

std::string FieldRange::check(double x) const {
    switch (kind_) {
        case Kind::Any:
            return {};
        case Kind::Interval: {
            // Written so that nan fails every comparison and is refused.
            if ((lowOpen_ ? x > low_ : x >= low_) && x <= high_) return {};
            if (high_ != kLimit) return "must be from " + show(low_) + " to " + show(high_);
            // Here the high end is kLimit and the message names the end that x missed. For
            // positive(), 0 gives "must be positive" and 2000000 "must be at most 1000000"; for
            // finite(), -2000000 gives "must be at most 1000000 in size". Infinity and nan are
            // answered first.
            if (!std::isfinite(x)) return "must be finite";
            if (x > high_ || low_ == -kLimit)
                return "must be at most " + show(kLimit) + (low_ == -kLimit ? " in size" : "");
            return lowOpen_ ? "must be positive" : "must not be negative";
        }
        case Kind::Choices:
            // With three names 1.5 lies between 0 and 2, but differs from its floor and is
            // refused.
            if (x >= low_ && x <= high_ && x == std::floor(x)) return {};
            return "must be one of " + describe();
    }
    return {};
}

// A value that holds no numbers passes whatever the range, so a wrong kind of value is not caught
// here.
std::string FieldRange::check(const Value& v) const {
    if (kind_ == Kind::Any) return {};
    std::vector<double> xs;
    numbersIn(v, xs);
    for (double x : xs) {
        if (std::string why = check(x); !why.empty()) return why + ", got " + show(v);
    }
    return {};
}

std::string FieldRange::describe() const {
    switch (kind_) {
        case Kind::Any:
            return "any";
        case Kind::Interval:
            if (low_ == -kLimit && high_ == kLimit) return "finite, |x| <= " + show(kLimit);
            if (low_ == 0 && high_ == kLimit)
                return (lowOpen_ ? "> 0" : ">= 0") + std::string(", <= ") + show(kLimit);
            return show(low_) + " to " + show(high_);
        case Kind::Choices: {
            std::string out;
            for (std::size_t i = 0; i < names_.size(); ++i)
                out += (i ? ", " : "") + std::to_string(i) + " = " + names_[i];
            return out.empty() ? "none" : out;
        }
    }
    return {};
}

std::string FieldRange::show(double x) {
    return shortest(x);
}

// Kept apart from the double overload because the shortest text depends on the type: 0.1f widened
// to double would print as 0.10000000149011612.
std::string FieldRange::show(float x) {
    return shortest(x);
}

std::string FieldRange::show(const Value& v) {
    if (auto i = v.as<std::int32_t>()) return std::to_string(*i);
    if (auto f = v.as<float>()) return show(*f);
    if (auto v2 = v.as<Vec2>()) return "[" + show(v2->x) + ", " + show(v2->y) + "]";
    if (auto v3 = v.as<Vec3>()) return "[" + show(v3->x) + ", " + show(v3->y) + ", " + show(v3->z) + "]";
    if (auto l = v.as<ValueList>()) {
        std::string out = "[";
        for (std::size_t i = 0; i < l->size(); ++i) out += (i ? ", " : "") + show((*l)[i]);
        return out + "]";
    }
    // Kinds without a case above appear by kind name, not by content.
    return v.kindName();
}

}  // namespace haulroad
