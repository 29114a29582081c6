// One visitor out of several lambdas, for std::visit over the step and value variants.
#pragma once

namespace haulroad {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Spelled out for compilers without deduction for aggregates (clang 14 builds the fuzz targets).
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace haulroad
