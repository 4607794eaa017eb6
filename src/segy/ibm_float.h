#pragma once

#include <cstdint>

namespace trimbora::segy {

// IEEE single bits to IBM System/360 single bits (SEG-Y sample format 1), truncating the fraction.
// Only +0.0 is special: every other pattern, -0.0, subnormals, infinities and NaNs included, is
// taken with its hidden bit set and its exponent as it stands.
constexpr std::uint32_t ieee_to_ibm_bits(std::uint32_t a) {
    const std::uint32_t sign = a & 0x80000000u;
    std::uint32_t fraction = (a & 0x007FFFFFu) | 0x00800000u;
    const std::int32_t e = static_cast<std::int32_t>((a >> 23) & 0xFFu) - 126;
    // 0 to 3 steps bring the binary exponent up to a multiple of 4, one fraction bit each.
    const std::uint32_t steps = static_cast<std::uint32_t>(-e) & 3u;
    fraction >>= steps;
    const std::int32_t hex_exponent = (e + static_cast<std::int32_t>(steps)) / 4 + 64;
    const std::uint32_t ibm = sign | static_cast<std::uint32_t>(hex_exponent) << 24 | fraction;
    return a == 0 ? 0 : ibm;
}

// Converts `count` IEEE singles to IBM singles; source and destination may be the same array.
// A count of zero or less converts nothing.
void ieee_to_ibm(const std::uint32_t* source, std::uint32_t* destination, std::int32_t count);

}  // namespace trimbora::segy
