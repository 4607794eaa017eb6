#include "segy/ibm_float.h"

namespace trimbora::segy {

void ieee_to_ibm(const std::uint32_t* source, std::uint32_t* destination, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i)
        destination[i] = ieee_to_ibm_bits(source[i]);
}

}  // namespace trimbora::segy
