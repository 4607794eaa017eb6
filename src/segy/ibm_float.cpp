#include "segy/ibm_float.h"

namespace trimbora::segy {

namespace {

// In place and into a second array are two loops: with one pointer the compiler knows there is no
// overlap to guard against and converts several words per step.
__attribute__((target_clones("avx2", "default"))) void convert_in_place(std::uint32_t* words,
                                                                        std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i)
        words[i] = ieee_to_ibm_bits(words[i]);
}

}  // namespace

__attribute__((target_clones("avx2", "default"))) void ieee_to_ibm(const std::uint32_t* source,
                                                                   std::uint32_t* destination,
                                                                   std::int32_t count) {
    if (source == destination) {
        convert_in_place(destination, count);
        return;
    }
    for (std::int32_t i = 0; i < count; ++i)
        destination[i] = ieee_to_ibm_bits(source[i]);
}

}  // namespace trimbora::segy
