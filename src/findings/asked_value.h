#pragma once

#include <cstdint>
#include <string_view>

// What a code-1 row asked to store, before it was rounded and cut to a 16-bit word: the product of
// its string's value and its factor, formed exactly where both are plain decimals.
namespace trimbora::findings {

struct asked_value {
    bool exact = true;        // digits x 10^exponent; otherwise `product`, in double precision
    std::int64_t digits = 0;  // no trailing zeros while the exponent is below 0
    int exponent = 0;
    double product = 0;
};

// The value as atof reads the start of `value_text`, times `factor`. Exact when the value is a
// decimal of at most 18 significant digits (with or without an exponent) and the factor the
// double nearest 10^k for k from -9 to 9, as the dictionary's factors are.
asked_value ask(std::string_view value_text, double factor);

// Whether a 16-bit word read unsigned holds exactly what was asked.
bool holds_exactly(const asked_value& asked, std::uint16_t stored);

}  // namespace trimbora::findings
