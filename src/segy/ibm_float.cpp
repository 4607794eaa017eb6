#include "segy/ibm_float.h"

#include <bit>

namespace trimbora::segy {

namespace {

// Without AVX2 a vector cannot shift each lane by its own count, which keeps ieee_to_ibm_bits out
// of SSE2 registers. This form shifts through the float unit instead: the 24-bit fraction with
// its exponent field set to 150 - steps is the single (2^23 + f) x 2^-steps, a value in
// [2^20, 2^24), and truncating it to an integer drops exactly the bits the shift drops.
std::uint32_t ieee_to_ibm_bits_through_float(std::uint32_t a) {
    const std::uint32_t sign = a & 0x80000000u;
    const std::uint32_t biased = (a >> 23) & 0xFFu;
    const std::uint32_t steps = (2u - biased) & 3u;
    const float shifted = std::bit_cast<float>((150u - steps) << 23 | (a & 0x007FFFFFu));
    const auto fraction = static_cast<std::uint32_t>(static_cast<std::int32_t>(shifted));
    const std::uint32_t hex_exponent = (biased + 130u + steps) >> 2;
    const std::uint32_t ibm = sign | hex_exponent << 24 | fraction;
    return a == 0 ? 0 : ibm;
}

// In place gets its own loop: with one pointer the compiler knows there is no overlap to guard
// against and converts several words per step.
template <std::uint32_t (*Convert)(std::uint32_t)>
inline __attribute__((always_inline)) void convert_array(const std::uint32_t* source,
                                                         std::uint32_t* destination,
                                                         std::int32_t count) {
    if (source == destination) {
        for (std::int32_t i = 0; i < count; ++i)
            destination[i] = Convert(destination[i]);
    } else {
        for (std::int32_t i = 0; i < count; ++i)
            destination[i] = Convert(source[i]);
    }
}

// One of the two is chosen when the program starts, by what the processor can do.
__attribute__((target("avx2"))) void convert_all(const std::uint32_t* source,
                                                 std::uint32_t* destination, std::int32_t count) {
    convert_array<ieee_to_ibm_bits>(source, destination, count);
}

__attribute__((target("default"))) void convert_all(const std::uint32_t* source,
                                                    std::uint32_t* destination,
                                                    std::int32_t count) {
    convert_array<ieee_to_ibm_bits_through_float>(source, destination, count);
}

}  // namespace

void ieee_to_ibm(const std::uint32_t* source, std::uint32_t* destination, std::int32_t count) {
    convert_all(source, destination, count);
}

}  // namespace trimbora::segy
