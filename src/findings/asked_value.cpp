/*
 * Forms the product of a decimal string and a power-of-ten factor in integers, so that rounding in
 * double precision cannot blur the comparison with a stored word. ask turns the factor into a
 * power, reads the text into digits and an exponent, and adds the two exponents. Where either step
 * finds nothing, or the exponent ends too large, it falls back to a double product marked inexact.
 * holds_exactly compares by whichever form it is given.
 */
#include "findings/asked_value.h"

#include <cmath>
#include <iterator>
#include <optional>

#include "text/lenient_number.h"

namespace trimbora::findings {

namespace {

constexpr int max_significant_digits = 18;
constexpr int lowest_power = -9;
constexpr double powers_of_ten[] = {1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,
                                    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9};
// Beyond this the value is far outside any 16-bit word, and its text would be long.
constexpr int largest_exponent = 24;

// Equality is enough here because a factor parsed from "0.001" is the same nearest double as the
// literal 1e-3.
std::optional<int> power_of_ten(double factor) {
    for (std::size_t i = 0; i < std::size(powers_of_ten); ++i)
        if (factor == powers_of_ten[i]) return lowest_power + static_cast<int>(i);
    return std::nullopt;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal as atof reads it: white space, a sign, digits with or without a point, an exponent
// when a digit follows its e and sign. Nothing for hexadecimal, INF, NAN or too many digits.
std::optional<asked_value> read_decimal(std::string_view text) {
    std::size_t at = 0;
    const auto peek = [&](std::size_t ahead = 0) {
        return at + ahead < text.size() ? text[at + ahead] : '\0';
    };
    while (peek() == ' ' || (peek() >= '\t' && peek() <= '\r'))
        ++at;
    bool negative = false;
    if (peek() == '+' || peek() == '-') negative = text[at++] == '-';
    if (peek() == '0' && (peek(1) == 'x' || peek(1) == 'X')) return std::nullopt;
    asked_value value;
    int significant = 0;
    int digits_read = 0;
    bool after_point = false;
    for (;; ++at) {
        const char c = peek();
        if (c == '.' && !after_point) {
            after_point = true;
            continue;
        }
        if (!is_digit(c)) break;
        ++digits_read;
        // Leading zeros use up no significant digits but still move the point: "0.005" ends as
        // digits 5, exponent -3.
        if (value.digits == 0 && c == '0') {
            if (after_point) --value.exponent;
            continue;
        }
        // Eighteen digits stay below 10^18, which a signed 64-bit integer holds.
        if (++significant > max_significant_digits) return std::nullopt;
        value.digits = value.digits * 10 + (c - '0');
        if (after_point) --value.exponent;
    }
    if (digits_read == 0) return std::nullopt;
    if (peek() == 'e' || peek() == 'E') {
        std::size_t ahead = 1;
        bool exponent_negative = false;
        if (peek(ahead) == '+' || peek(ahead) == '-') exponent_negative = peek(ahead++) == '-';
        if (is_digit(peek(ahead))) {
            at += ahead;
            int exponent = 0;
            // Growth stops at 10000 or more, so the exponent never passes 99999, while its
            // remaining digits are still consumed.
            for (; is_digit(peek()); ++at)
                if (exponent < 10000) exponent = exponent * 10 + (peek() - '0');
            value.exponent += exponent_negative ? -exponent : exponent;
        }
    }
    if (negative) value.digits = -value.digits;
    return value;
}

void normalize(asked_value& value) {
    if (value.digits == 0) value.exponent = 0;
    // 2500 times 0.01 arrives as 2500 x 10^-2 and leaves as 25 x 10^0. After this, a negative
    // exponent means a real fraction, which holds_exactly relies on.
    while (value.exponent < 0 && value.digits % 10 == 0) {
        value.digits /= 10;
        ++value.exponent;
    }
}

}  // namespace

asked_value ask(std::string_view value_text, double factor) {
    const std::optional<int> power = power_of_ten(factor);
    std::optional<asked_value> value = power ? read_decimal(value_text) : std::nullopt;
    if (value) {
        value->exponent += *power;
        normalize(*value);
        if (value->exponent <= largest_exponent && value->exponent >= -largest_exponent)
            return *value;
    }
    asked_value inexact;
    inexact.exact = false;
    inexact.product = text::lenient_real(value_text) * factor;
    return inexact;
}

bool holds_exactly(const asked_value& asked, std::uint16_t stored) {
    if (!asked.exact) return asked.product == stored;
    if (asked.exponent < 0 || asked.digits < 0) return false;
    std::int64_t whole = asked.digits;
    for (int i = 0; i < asked.exponent; ++i) {
        // Testing before each multiplication keeps the number within 655350, so it cannot
        // overflow.
        if (whole > 65535) return false;
        whole *= 10;
    }
    return whole == stored;
}

}  // namespace trimbora::findings
