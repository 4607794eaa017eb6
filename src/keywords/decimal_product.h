#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Coordinates and offsets are written as short decimals ("0.29", "-1.15") and scaled by a power of
// ten; their binary product falls just below the decimal one (28.999999999999996), and truncating
// it loses a centimetre. Such products are formed here digit by digit instead.
namespace trimbora::keywords {

enum class decimal_rounding {
    half_up,      // floor(p + 0.5): -2.7 gives -3, -2.5 gives -2
    toward_zero,  // the fraction dropped
};

// The product of the number atof reads at the start of `value_text` and `factor`, formed exactly
// and rounded as asked, when that number is a plain decimal (spaces, a sign, digits with or without
// a point, at most 18 significant digits; no exponent, hexadecimal, INF or NAN) and the factor is
// the double nearest 10^k for k from -9 to 9. A product beyond the 64-bit range is 0, as a double
// product beyond it is. Nothing when either condition fails: the caller takes the double product
// then.
std::optional<std::int64_t> exact_decimal_product(std::string_view value_text, double factor,
                                                  decimal_rounding rounding);

// The same product in double precision (the number as atof reads it, times `factor`), rounded as
// asked and taken to 64 bits as truncate_to_int64 takes it: what a value the decimal form declines
// stores.
std::int64_t double_product(std::string_view value_text, double factor, decimal_rounding rounding);

// The product a dictionary row stores: the exact decimal one where it can be formed, the double
// one otherwise.
std::int64_t scaled_product(std::string_view value_text, double factor, decimal_rounding rounding);

}  // namespace trimbora::keywords
