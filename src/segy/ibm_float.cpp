#include "segy/ibm_float.h"

#include "platform/multiversion.h"

namespace trimbora::segy {

namespace {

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

}  // namespace

// Multiversioned functions need external linkage: clang reports internal ones as unused.
namespace detail {

// One of the two is chosen when the program starts, by what the processor can do.
#if TRIMBORA_MULTIVERSION
TRIMBORA_TARGET_AVX2 void convert_all(const std::uint32_t* source, std::uint32_t* destination,
                                      std::int32_t count) {
    convert_array<ieee_to_ibm_bits>(source, destination, count);
}
#endif

TRIMBORA_TARGET_DEFAULT void convert_all(const std::uint32_t* source, std::uint32_t* destination,
                                         std::int32_t count) {
    convert_array<ieee_to_ibm_bits_through_float>(source, destination, count);
}

}  // namespace detail

void ieee_to_ibm(const std::uint32_t* source, std::uint32_t* destination, std::int32_t count) {
    detail::convert_all(source, destination, count);
}

}  // namespace trimbora::segy
