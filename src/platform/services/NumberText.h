// Numbers as text for the journal, the dump, the summary and the screen: the shortest decimal
// form that reads back as the same value, so 0.1f prints as "0.1" and 43200.0 as "43200". And the
// one reader of decimal text as a float or a double.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace haulroad {

/// The shortest text that reads back as exactly `v`: no trailing zeros and no decimal point on a
/// whole number ("3", "-0", "2.5", "1e+21"); "nan", "inf" and "-inf" for what is not finite.
/// A float is as short as a float needs ("0.1", not the digits of the nearest double).
std::string shortestText(float v);
std::string shortestText(double v);

/// The same text built from printf and strtod, for a standard library without a floating-point
/// std::to_chars (the browser build's); shortestText uses it only there. Public so that a native
/// test can hold it to std::to_chars.
std::string shortestTextByPrintf(float v);
std::string shortestTextByPrintf(double v);

/// Reads `text` as std::from_chars does in its general format: an optional minus, decimal digits
/// with an optional point and exponent, or "inf", "infinity" and "nan"; no leading space, plus or
/// hex. `used` is how many characters were read (0 when none form a number). A value out of range
/// gives std::errc::result_out_of_range and leaves `out` as it was.
struct NumberRead {
    std::size_t used = 0;
    std::errc ec{};
};
NumberRead readFloatText(std::string_view text, float& out);
NumberRead readFloatText(std::string_view text, double& out);

/// The strtod form of readFloatText, for the same standard libraries as shortestTextByPrintf.
NumberRead readFloatTextByStrtod(std::string_view text, float& out);
NumberRead readFloatTextByStrtod(std::string_view text, double& out);

}  // namespace haulroad
