#include "keywords/decimal_product.h"

#include <array>
#include <bit>
#include <cmath>
#include <iterator>

#include "text/lenient_number.h"

namespace trimbora::keywords {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
// The white space strtod skips in the C locale.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr int max_significant_digits = 18;  // below 10^18, any such digit run fits 64 bits
constexpr int lowest_power = -9;
constexpr double powers_of_ten[] = {1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,
                                    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9};
constexpr std::uint64_t integer_powers_of_ten[] = {1,
                                                   10,
                                                   100,
                                                   1000,
                                                   10000,
                                                   100000,
                                                   1000000,
                                                   10000000,
                                                   100000000,
                                                   1000000000,
                                                   10000000000,
                                                   100000000000,
                                                   1000000000000,
                                                   10000000000000,
                                                   100000000000000,
                                                   1000000000000000,
                                                   10000000000000000,
                                                   100000000000000000,
                                                   1000000000000000000};

// A factor's sign and binary exponent, the top 12 bits of the double. Powers of ten lie more
// than a factor 8 apart, so each of them has an exponent of its own: one lookup finds the only
// candidate, where a search of the list cost more than the product itself.
std::uint64_t sign_and_exponent(double value) {
    return std::bit_cast<std::uint64_t>(value) >> 52;
}
constexpr std::uint64_t first_exponent = std::bit_cast<std::uint64_t>(powers_of_ten[0]) >> 52;
constexpr auto candidate_by_exponent = [] {
    std::array<std::int8_t, 64> candidates{};  // 1 + the list position; 0 for none
    for (std::size_t i = 0; i < std::size(powers_of_ten); ++i)
        candidates[(std::bit_cast<std::uint64_t>(powers_of_ten[i]) >> 52) - first_exponent] =
            static_cast<std::int8_t>(i + 1);
    return candidates;
}();

// k when the factor is the double nearest 10^k; nothing for any other factor.
std::optional<int> power_of_ten(double factor) {
    const std::uint64_t slot = sign_and_exponent(factor) - first_exponent;  // wraps when below
    if (slot >= candidate_by_exponent.size()) return std::nullopt;
    const int candidate = candidate_by_exponent[slot] - 1;
    if (candidate < 0 || factor != powers_of_ten[candidate]) return std::nullopt;
    return lowest_power + candidate;
}

struct plain_decimal {
    bool negative = false;
    std::uint64_t digits = 0;  // every digit written, the point left out
    int after_point = 0;       // how many of them follow the point
};

// The characters of a text, '\0' beyond its end; a zero byte in it stops the reading below as the
// end of C text would.
struct text_cursor {
    std::string_view text;
    std::size_t at = 0;
    char peek(std::size_t ahead = 0) const {
        return at + ahead < text.size() ? text[at + ahead] : '\0';
    }
};

std::optional<plain_decimal> read_plain_decimal(std::string_view text) {
    text_cursor p{text};
    while (is_space(p.peek()))
        ++p.at;
    plain_decimal number;
    if (p.peek() == '+' || p.peek() == '-') number.negative = p.text[p.at++] == '-';
    // strtod reads "0x..." as hexadecimal; whatever it makes of it, the double product stands.
    if (p.peek() == '0' && (p.peek(1) == 'x' || p.peek(1) == 'X')) return std::nullopt;
    // Zeros before the first other digit are not significant and add nothing to the digits.
    const std::size_t start = p.at;
    while (p.peek() == '0')
        ++p.at;
    std::size_t first = p.at;  // the first significant digit, once one is found
    for (; is_digit(p.peek()); ++p.at)
        number.digits = number.digits * 10 + static_cast<std::uint64_t>(p.peek() - '0');
    const std::size_t point = p.at;
    const bool has_point = p.peek() == '.';
    if (has_point) {
        ++p.at;
        if (first == point) {  // nothing significant yet, so neither are zeros after the point
            while (p.peek() == '0')
                ++p.at;
            first = p.at;
        }
        for (; is_digit(p.peek()); ++p.at)
            number.digits = number.digits * 10 + static_cast<std::uint64_t>(p.peek() - '0');
        number.after_point = static_cast<int>(p.at - point - 1);
    }
    const std::size_t written = (p.at - start) - (has_point ? 1 : 0);
    if (written == 0) return std::nullopt;
    // Counted once read: a longer run only wraps the unsigned digits, which are then dropped.
    const std::size_t significant = (p.at - first) - (first < point && has_point ? 1 : 0);
    if (significant > max_significant_digits) return std::nullopt;
    // An exponent is read only when a digit follows the e and its sign; "2.5e" ends at the e.
    if (p.peek() == 'e' || p.peek() == 'E') {
        std::size_t ahead = 1;
        if (p.peek(ahead) == '+' || p.peek(ahead) == '-') ++ahead;
        if (is_digit(p.peek(ahead))) return std::nullopt;
    }
    return number;
}

}  // namespace

std::optional<std::int64_t> exact_decimal_product(std::string_view value_text, double factor,
                                                  decimal_rounding rounding) {
    const std::optional<int> power = power_of_ten(factor);
    if (!power) return std::nullopt;
    const std::optional<plain_decimal> number = read_plain_decimal(value_text);
    if (!number) return std::nullopt;

    // The magnitude, at most 2^63 (the magnitude of the lowest int64); more is out of range.
    constexpr std::uint64_t magnitude_limit = std::uint64_t{1} << 63;
    std::uint64_t whole = number->digits;
    bool round_away = false;  // whether the rounding adds one to the whole part's magnitude
    const int shift = *power - number->after_point;
    if (shift >= 0) {
        for (int i = 0; i < shift && whole != 0; ++i) {
            if (whole > magnitude_limit / 10) return 0;
            whole *= 10;
        }
    } else if (-shift > max_significant_digits) {
        // Fewer than 19 digits over 10^19 or more: a fraction under a tenth.
        whole = 0;
    } else {
        const std::uint64_t divisor = integer_powers_of_ten[-shift];
        const std::uint64_t remainder = whole % divisor;
        whole /= divisor;
        // floor(p + 0.5): a half goes up, so away from zero for p > 0 only.
        if (rounding == decimal_rounding::half_up)
            round_away = number->negative ? 2 * remainder > divisor : 2 * remainder >= divisor;
    }
    if (round_away) ++whole;
    if (whole > magnitude_limit || (!number->negative && whole == magnitude_limit)) return 0;
    return number->negative ? static_cast<std::int64_t>(0 - whole)
                            : static_cast<std::int64_t>(whole);
}

std::int64_t double_product(std::string_view value_text, double factor, decimal_rounding rounding) {
    const double product = text::lenient_real(value_text) * factor;
    return text::truncate_to_int64(rounding == decimal_rounding::half_up ? std::floor(product + 0.5)
                                                                         : product);
}

std::int64_t scaled_product(std::string_view value_text, double factor, decimal_rounding rounding) {
    const std::optional<std::int64_t> exact = exact_decimal_product(value_text, factor, rounding);
    return exact ? *exact : double_product(value_text, factor, rounding);
}

}  // namespace trimbora::keywords
