/*
 * Applies the single-word conversion across an array.
 */
#include "segy/ibm_to_ieee.h"

namespace trimbora::segy {

void ibm_to_ieee(const std::uint32_t* source, std::uint32_t* destination, std::size_t count) {
    // Each word is read before being overwritten, so in-place works.
    for (std::size_t i = 0; i < count; ++i)
        destination[i] = ibm_to_ieee_bits(source[i]);
}

}  // namespace trimbora::segy
