#include "text/lenient_number.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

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

// Reads the plain number at the start of `text`: an optional minus sign, digits, and, for reals,
// an optional point and more digits, with at least one digit and at most plain_digit_limit in all.
// False when the text does not begin with one.
bool read_plain_number(std::string_view text, bool real, plain_number& number) {
    std::size_t at = 0;
    const auto next = [&] { return at < text.size() ? text[at] : '\0'; };
    number.negative = next() == '-';
    if (number.negative) ++at;
    std::size_t count = 0;
    for (; is_digit(next()); ++at, ++count) {
        if (count == plain_digit_limit) return false;
        number.digits = number.digits * 10 + (text[at] - '0');
    }
    if (real && next() == '.') {
        for (++at; is_digit(next()); ++at, ++count, ++number.after_point) {
            if (count == plain_digit_limit) return false;
            number.digits = number.digits * 10 + (text[at] - '0');
        }
    }
    // A letter could continue a real for strtod: an exponent, or the x of 0x.
    return count > 0 && !(real && is_letter(next()));
}

// Calls `convert` with the text as C text, for the C library's conversions; errno is kept as it
// was, since a value out of range is not a fault here.
template <typename Convert>
auto with_c_text(std::string_view text, Convert convert) {
    const int saved = errno;
    char small[128];
    const std::string_view cut = text.substr(0, text.find('\0'));
    auto value = [&] {
        if (cut.size() < sizeof small) {
            std::memcpy(small, cut.data(), cut.size());
            small[cut.size()] = '\0';
            return convert(small);
        }
        return convert(std::string(cut).c_str());
    }();
    errno = saved;
    return value;
}

}  // namespace

std::int64_t leading_integer(std::string_view text) {
    plain_number number;
    if (read_plain_number(text, false, number))
        return number.negative ? -number.digits : number.digits;
    return with_c_text(text, [](const char* c_text) { return std::strtoll(c_text, nullptr, 10); });
}

std::int32_t lenient_int(std::string_view text) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(leading_integer(text)));
}

double lenient_real(std::string_view text) {
    plain_number number;
    if (read_plain_number(text, true, number)) {
        const double value = static_cast<double>(number.digits) / powers_of_ten[number.after_point];
        return number.negative ? -value : value;
    }
    return with_c_text(text, [](const char* c_text) { return std::strtod(c_text, nullptr); });
}

std::int64_t truncate_to_int64(double value) {
    // -2^63 is representable and in range; 2^63 is the first value beyond it.
    constexpr double limit = 9223372036854775808.0;
    if (!(value >= -limit && value < limit)) return 0;  // NaN fails both comparisons
    return static_cast<std::int64_t>(std::trunc(value));
}

}  // namespace trimbora::text
