#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The one place that knows how the host orders the bytes of a value. Fields of a file are loaded
// and stored here in the order the file states, little-endian or big-endian, whatever the host's
// own order: bytes are copied with memcpy (no alignment needed, no type punning) and swapped only
// when the two orders differ.
namespace trimbora::platform {

// The order of a file's multi-byte fields: least significant byte first, or most.
enum class byte_order { little, big };

// This host's own order.
inline constexpr byte_order host_order =
    std::endian::native == std::endian::little ? byte_order::little : byte_order::big;

inline std::uint16_t reversed(std::uint16_t value) {
    return __builtin_bswap16(value);
}
inline std::uint32_t reversed(std::uint32_t value) {
    return __builtin_bswap32(value);
}
inline std::uint64_t reversed(std::uint64_t value) {
    return __builtin_bswap64(value);
}

// A field of 2, 4 or 8 bytes in the order stated.
template <typename Word>
Word load(const void* p, byte_order order) {
    Word word;
    std::memcpy(&word, p, sizeof word);
    return order == host_order ? word : reversed(word);
}

template <typename Word>
void store(void* p, Word word, byte_order order) {
    if (order != host_order) word = reversed(word);
    std::memcpy(p, &word, sizeof word);
}

// The orders every format here states once and for all, by name.
inline std::uint16_t load_le16(const void* p) {
    return load<std::uint16_t>(p, byte_order::little);
}
inline std::uint32_t load_le32(const void* p) {
    return load<std::uint32_t>(p, byte_order::little);
}
inline std::uint64_t load_le64(const void* p) {
    return load<std::uint64_t>(p, byte_order::little);
}
inline std::uint16_t load_be16(const void* p) {
    return load<std::uint16_t>(p, byte_order::big);
}
inline std::uint32_t load_be32(const void* p) {
    return load<std::uint32_t>(p, byte_order::big);
}

inline void store_le16(void* p, std::uint16_t value) {
    store(p, value, byte_order::little);
}
inline void store_le32(void* p, std::uint32_t value) {
    store(p, value, byte_order::little);
}
inline void store_be16(void* p, std::uint16_t value) {
    store(p, value, byte_order::big);
}
inline void store_be32(void* p, std::uint32_t value) {
    store(p, value, byte_order::big);
}

// Reverses the bytes of each of `count` consecutive fields of `width` bytes, from `source` into
// `destination`; the two are the same or do not overlap. Whole sample blocks pass through here.
void reverse_each_into(void* destination, const void* source, std::size_t count, std::size_t width);
// The same in place.
inline void reverse_each(void* fields, std::size_t count, std::size_t width) {
    reverse_each_into(fields, fields, count, width);
}

// Reverses one field of 2, 4 or 8 bytes in place: a SEG-2 file written most significant byte
// first has each multi-byte field, block ids excepted, passed through here.
inline void reverse_bytes(void* field, std::size_t width) {
    reverse_each(field, 1, width);
}

}  // namespace trimbora::platform
