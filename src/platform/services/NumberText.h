// Numbers as text for the journal, the dump, the summary and the screen: the shortest decimal
// form that reads back as the same value, so 0.1f prints as "0.1" and 43200.0 as "43200".
#pragma once

#include <string>

namespace haulroad {

/// The shortest text that reads back as exactly `v`: no trailing zeros and no decimal point on a
/// whole number ("3", "-0", "2.5", "1e+21"); "nan", "inf" and "-inf" for what is not finite.
/// A float is as short as a float needs ("0.1", not the digits of the nearest double).
std::string shortestText(float v);
std::string shortestText(double v);

}  // namespace haulroad
