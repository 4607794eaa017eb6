#pragma once

#include <cstddef>

#include "platform/byte_order.h"

// SEG-2 fields are held least significant byte first. A file written most significant byte
// first (it begins 3A 55) passes every multi-byte field through reverse_bytes, block ids
// excepted, and its trace pointers through reverse_each; the sample decoders load its data
// blocks in that order themselves.
namespace trimbora::seg2 {

// Reverses one field of 2, 4 or 8 bytes in place.
inline void reverse_bytes(void* field, std::size_t width) {
    platform::reverse_each(field, 1, width);
}

using platform::load_le16;
using platform::load_le32;
using platform::load_le64;
using platform::reverse_each;

}  // namespace trimbora::seg2
