#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace trimbora::segy {

// The exact value of an IBM System/360 single: fraction x 16^(exponent - 64), the fraction's 24
// bits read as a number below 1. Every such value fits a double exactly.
constexpr double ibm_to_double(std::uint32_t ibm) {
    const auto fraction = static_cast<double>(ibm & 0x00FFFFFFu);
    const std::uint64_t exponent = (ibm >> 24) & 0x7Fu;
    // 2^(4 (exponent - 64) - 24), built as a double's bits: always a normal double.
    const double scale = std::bit_cast<double>((4 * exponent - 280 + 1023) << 52);
    const double magnitude = fraction * scale;
    return ibm & 0x80000000u ? -magnitude : magnitude;
}

// IBM single bits to IEEE single bits (SEG-Y format 5). An IBM value holds at most 24 significant
// bits, so within IEEE's normal range the result is exact; below it the nearest subnormal (or
// zero) is taken, ties to even; beyond it the result is an infinity of the same sign.
constexpr std::uint32_t ibm_to_ieee_bits(std::uint32_t ibm) {
    const auto single = static_cast<float>(ibm_to_double(ibm & 0x7FFFFFFFu));
    return std::bit_cast<std::uint32_t>(single) | (ibm & 0x80000000u);
}

// Converts `count` words; source and destination may be the same array.
void ibm_to_ieee(const std::uint32_t* source, std::uint32_t* destination, std::size_t count);

}  // namespace trimbora::segy
