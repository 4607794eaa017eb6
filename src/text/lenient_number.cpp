#include "text/lenient_number.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace trimbora::text {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The header values arrive as short plain numbers ("24", "-0.010", "101.30"). Those are read here
// directly; whatever else the C library would accept (white space, a plus sign, exponents,
// hexadecimal, INF and NAN, longer digit strings) is left to it. The result is the same either
// way: an integer of at most 15 digits is an exact double, and so is a power of ten up to 10^15,
// so the one rounding of their quotient gives the double nearest the decimal, as strtod does.
constexpr std::size_t plain_digit_limit = 15;
constexpr double powers_of_ten[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

struct plain_number {
    bool negative = false;
    std::int64_t digits = 0;      // the digits as one integer, the point left out
    std::size_t after_point = 0;  // how many of them follow the point
};

// Reads the plain number at `text`: an optional minus sign, digits, and, for reals, an optional
// point and more digits, with at least one digit and at most plain_digit_limit in all. False when
// the text does not begin with one.
bool read_plain_number(const char* text, bool real, plain_number& number) {
    const char* p = text;
    number.negative = *p == '-';
    if (number.negative) ++p;
    std::size_t count = 0;
    for (; is_digit(*p); ++p, ++count) {
        if (count == plain_digit_limit) return false;
        number.digits = number.digits * 10 + (*p - '0');
    }
    if (real && *p == '.') {
        for (++p; is_digit(*p); ++p, ++count, ++number.after_point) {
            if (count == plain_digit_limit) return false;
            number.digits = number.digits * 10 + (*p - '0');
        }
    }
    // A letter could continue a real for strtod: an exponent, or the x of 0x.
    return count > 0 && !(real && is_letter(*p));
}

}  // namespace

std::int64_t leading_integer(const char* text) {
    plain_number number;
    if (read_plain_number(text, false, number))
        return number.negative ? -number.digits : number.digits;
    const int saved = errno;
    const long long value = std::strtoll(text, nullptr, 10);
    errno = saved;
    return value;
}

std::int32_t lenient_int(const char* text) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(leading_integer(text)));
}

double lenient_real(const char* text) {
    plain_number number;
    if (read_plain_number(text, true, number)) {
        const double value = static_cast<double>(number.digits) / powers_of_ten[number.after_point];
        return number.negative ? -value : value;
    }
    const int saved = errno;
    const double value = std::strtod(text, nullptr);
    errno = saved;
    return value;
}

std::int64_t truncate_to_int64(double value) {
    // -2^63 is representable and in range; 2^63 is the first value beyond it.
    constexpr double limit = 9223372036854775808.0;
    if (!(value >= -limit && value < limit)) return 0;  // NaN fails both comparisons
    return static_cast<std::int64_t>(std::trunc(value));
}

}  // namespace trimbora::text
