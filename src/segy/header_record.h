#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace trimbora::segy {

// A SEG-Y header held as little-endian bytes with 1-based 16-bit word numbering: word k covers
// bytes 2k-1 and 2k. Values are assembled byte by byte, so the record has the same bytes in
// memory and on disk whatever the host's own byte order.
template <std::size_t Words>
struct header_record {
    static constexpr std::size_t word_count = Words;
    static constexpr std::size_t byte_count = 2 * Words;
    std::array<unsigned char, byte_count> bytes{};

    // Whether `count` consecutive words starting at word `first` all lie inside the record.
    static constexpr bool holds(long long first, long long count = 1) {
        return first >= 1 && count >= 0 && first + count - 1 <= static_cast<long long>(Words);
    }

    std::int16_t word(std::size_t k) const {
        const std::size_t at = 2 * (k - 1);
        return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
    }
    void set_word(std::size_t k, std::int16_t value) {
        const std::size_t at = 2 * (k - 1);
        const auto bits = static_cast<std::uint16_t>(value);
        bytes[at] = static_cast<unsigned char>(bits);
        bytes[at + 1] = static_cast<unsigned char>(bits >> 8);
    }

    // 32-bit values over words k and k+1; the lower-numbered word holds the low half.
    std::uint32_t bits32(std::size_t k) const {
        const std::size_t at = 2 * (k - 1);
        return static_cast<std::uint32_t>(bytes[at]) |
               static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
               static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
               static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    }
    void set_bits32(std::size_t k, std::uint32_t value) {
        const std::size_t at = 2 * (k - 1);
        for (std::size_t i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    }
    std::int32_t int32(std::size_t k) const { return static_cast<std::int32_t>(bits32(k)); }
    void set_int32(std::size_t k, std::int32_t value) {
        set_bits32(k, static_cast<std::uint32_t>(value));
    }
    float float32(std::size_t k) const { return std::bit_cast<float>(bits32(k)); }
    void set_float32(std::size_t k, float value) {
        set_bits32(k, std::bit_cast<std::uint32_t>(value));
    }

    // Clears words first..last inclusive.
    void clear_words(std::size_t first, std::size_t last) {
        for (std::size_t i = 2 * (first - 1); i < 2 * last; ++i)
            bytes[i] = 0;
    }
};

// 240 bytes: the header written in front of every trace.
using trace_header = header_record<120>;
// 3600 bytes: the 3200-byte text part (words 1-1600) and the 400-byte binary part.
using reel_header = header_record<1800>;

struct headers {
    trace_header trace;
    reel_header reel;
};

}  // namespace trimbora::segy
