#pragma once

#include <cstdint>
#include <string_view>

// Text-to-number conversions that never fail, read the way the C library's atoi, atol and atof
// read text: leading white space, an optional sign, then as much of a number as the text holds;
// 0 when it holds none. The text ends at the end of the view or at a zero byte, whichever comes
// first.
namespace trimbora::text {

// The integer the text begins with, saturated to the 64-bit range (as strtol does).
std::int64_t leading_integer(std::string_view text);

// atoi and atol: the low 32 bits of leading_integer.
std::int32_t lenient_int(std::string_view text);

// atof: decimal or hexadecimal, with exponent, INF and NAN, as strtod reads them.
double lenient_real(std::string_view text);

// A real product converted for storing: truncated toward zero; NaN, infinities and values outside
// the 64-bit integer range give 0.
std::int64_t truncate_to_int64(double value);

}  // namespace trimbora::text
