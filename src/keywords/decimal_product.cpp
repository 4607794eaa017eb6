#include "keywords/decimal_product.h"

#include <iterator>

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

// k when the factor is the double nearest 10^k; nothing for any other factor.
std::optional<int> power_of_ten(double factor) {
    for (int i = 0; i < static_cast<int>(std::size(powers_of_ten)); ++i)
        if (factor == powers_of_ten[i]) return lowest_power + i;
    return std::nullopt;
}

struct plain_decimal {
    bool negative = false;
    std::uint64_t digits = 0;  // every digit written, the point left out
    int after_point = 0;       // how many of them follow the point
};

std::optional<plain_decimal> read_plain_decimal(const char* p) {
    while (is_space(*p))
        ++p;
    plain_decimal number;
    if (*p == '+' || *p == '-') number.negative = *p++ == '-';
    // strtod reads "0x..." as hexadecimal; whatever it makes of it, the double product stands.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return std::nullopt;
    int written = 0;
    int significant = 0;
    const auto take = [&](char c) {
        ++written;
        if (significant > 0 || c != '0') ++significant;
        number.digits = number.digits * 10 + static_cast<std::uint64_t>(c - '0');
        return significant <= max_significant_digits;
    };
    for (; is_digit(*p); ++p)
        if (!take(*p)) return std::nullopt;
    if (*p == '.') {
        for (++p; is_digit(*p); ++p, ++number.after_point)
            if (!take(*p)) return std::nullopt;
    }
    if (written == 0) return std::nullopt;
    // An exponent is read only when a digit follows the e and its sign; "2.5e" ends at the e.
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') ++q;
        if (is_digit(*q)) return std::nullopt;
    }
    return number;
}

}  // namespace

std::optional<std::int64_t> exact_decimal_product(const char* value_text, double factor,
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
        std::uint64_t divisor = 1;
        for (int i = 0; i < -shift; ++i)
            divisor *= 10;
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

}  // namespace trimbora::keywords
