// One visitor out of several lambdas, for std::visit over the step and value variants.
#pragma once

namespace haulroad {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

}  // namespace haulroad
