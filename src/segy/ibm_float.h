#pragma once

#include <bit>
#include <cstdint>

namespace trimbora::segy {

// IEEE single bits to IBM System/360 single bits (SEG-Y sample format 1), truncating the fraction.
// Only +0.0 is special: every other pattern, -0.0, subnormals, infinities and NaNs included, is
// taken with its hidden bit set and its exponent as it stands.
constexpr std::uint32_t ieee_to_ibm_bits(std::uint32_t a) {
    // The biased exponent E where it serves both results, at bits 22-29.
    const std::uint32_t exponent = (a >> 1) & 0x3FC00000u;
    // 0 to 3 steps bring the binary exponent E - 126 up to a multiple of 4, one fraction bit each.
    const std::uint32_t steps = ((0x00800000u - exponent) >> 22) & 3u;  // (2 - E) mod 4
    const std::uint32_t fraction = ((a & 0x007FFFFFu) | 0x00800000u) >> steps;
    // (E - 126 + steps) / 4 + 64, which is (E + 133) / 4 rounded down, at bits 24-30.
    const std::uint32_t hex_exponent = (exponent + (133u << 22)) & 0x7F000000u;
    const std::uint32_t ibm = (a & 0x80000000u) | hex_exponent | fraction;
    return a == 0 ? 0 : ibm;
}

// Without AVX2 a vector cannot shift each lane by its own count, which keeps ieee_to_ibm_bits out
// of SSE2 registers. This form, with the same results, shifts through the float unit instead: the
// 24-bit fraction with its exponent field set to 150 - steps is the single (2^23 + f) x 2^-steps, a
// value in [2^20, 2^24), and truncating it to an integer drops exactly the bits the shift drops.
constexpr std::uint32_t ieee_to_ibm_bits_through_float(std::uint32_t a) {
    const std::uint32_t sign = a & 0x80000000u;
    const std::uint32_t biased = (a >> 23) & 0xFFu;
    const std::uint32_t steps = (2u - biased) & 3u;
    const float shifted = std::bit_cast<float>((150u - steps) << 23 | (a & 0x007FFFFFu));
    const auto fraction = static_cast<std::uint32_t>(static_cast<std::int32_t>(shifted));
    const std::uint32_t hex_exponent = (biased + 130u + steps) >> 2;
    const std::uint32_t ibm = sign | hex_exponent << 24 | fraction;
    return a == 0 ? 0 : ibm;
}

// Converts `count` IEEE singles to IBM singles; source and destination may be the same array.
// A count of zero or less converts nothing.
void ieee_to_ibm(const std::uint32_t* source, std::uint32_t* destination, std::int32_t count);

}  // namespace trimbora::segy
