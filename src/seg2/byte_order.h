#pragma once

#include <cstddef>
#include <cstdint>

namespace trimbora::seg2 {

// Reverses one field of 2, 4 or 8 bytes in place. SEG-2 files written most significant byte
// first (they begin 3A 55) pass every multi-byte field through here, block ids excepted.
void reverse_bytes(void* field, std::size_t width);

// Reverses each of `count` consecutive fields of `width` bytes.
void reverse_each(void* fields, std::size_t count, std::size_t width);
// The same, from `source` into `destination`, in one pass; the two do not overlap.
void reverse_each_into(void* destination, const void* source, std::size_t count, std::size_t width);

// Little-endian loads, assembled from bytes so they mean the same on any host.
inline std::uint16_t load_le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::uint32_t load_le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline std::uint64_t load_le64(const unsigned char* p) {
    return static_cast<std::uint64_t>(load_le32(p)) | static_cast<std::uint64_t>(load_le32(p + 4))
                                                          << 32;
}

}  // namespace trimbora::seg2
