#include "keywords/lenient_number.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace trimbora::keywords {

std::int64_t leading_integer(const char* text) {
    const int saved = errno;
    const long long value = std::strtoll(text, nullptr, 10);
    errno = saved;
    return value;
}

std::int32_t lenient_int(const char* text) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(leading_integer(text)));
}

double lenient_real(const char* text) {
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

}  // namespace trimbora::keywords
