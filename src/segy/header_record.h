#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/byte_order.h"

namespace trimbora::segy {

// A SEG-Y header held as little-endian bytes with 1-based 16-bit word numbering: word k covers
// bytes 2k-1 and 2k. Values are loaded and stored in little-endian order whatever the host's own,
// so the record has the same bytes in memory and on disk.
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
        return static_cast<std::int16_t>(platform::load_le16(bytes.data() + 2 * (k - 1)));
    }
    void set_word(std::size_t k, std::int16_t value) {
        platform::store_le16(bytes.data() + 2 * (k - 1), static_cast<std::uint16_t>(value));
    }

    // 32-bit values over words k and k+1; the lower-numbered word holds the low half.
    std::uint32_t bits32(std::size_t k) const {
        return platform::load_le32(bytes.data() + 2 * (k - 1));
    }
    void set_bits32(std::size_t k, std::uint32_t value) {
        platform::store_le32(bytes.data() + 2 * (k - 1), value);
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
