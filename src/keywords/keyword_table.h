#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "keywords/keyword_rows.h"

namespace trimbora::keywords {

// The group of strings a string belongs to, by its first two characters (zero for those it lacks),
// six bits of each: strings of one group begin alike, so only a few rows can meet them.
inline constexpr std::size_t string_groups = 64 * 64;
inline std::size_t string_group(unsigned char first, unsigned char second) {
    return (first & 63u) << 6 | (second & 63u);
}

// Row numbers grouped by the strings they can meet, each group in load order, so that a string is
// tried only against the rows of its group: a row whose name has two characters or more stands in
// the group of its first two, a row of one character in every group of that first character, and
// a row with an empty name, which meets every string, in every group.
struct keyword_index {
    std::vector<std::uint32_t> group_start;  // string_groups + 1: group g's rows are [g], [g + 1])
    std::vector<std::uint32_t> rows;
    // Per entry of `rows`: the name's first 8 bytes as one word, and the name's length (255 for
    // 255 or more), so that one comparison settles a name of up to 8 characters and sends only
    // the rows whose first 8 match on to their name in the store.
    std::vector<std::uint64_t> heads;
    std::vector<std::uint8_t> name_sizes;
};

// The dictionary in file order; every row is applied to every string it matches.
struct keyword_table {
    keyword_rows entries;
    keyword_index index;
};

// The rows, in this order, with their index.
keyword_table make_keyword_table(const std::vector<keyword_entry>& rows);
// The rows as stored, with their index.
keyword_table make_keyword_table(keyword_rows rows);

// The word of the first n bytes (0 to 8) of a name: its bytes 0xFF, whatever the byte order.
inline constexpr std::array<std::uint64_t, 9> leading_bytes = [] {
    std::array<std::uint64_t, 9> masks{};
    for (std::size_t n = 0; n <= 8; ++n) {
        std::array<unsigned char, 8> bytes{};
        for (std::size_t i = 0; i < n; ++i)
            bytes[i] = 0xFF;
        masks[n] = std::bit_cast<std::uint64_t>(bytes);
    }
    return masks;
}();

// Calls `visit(row_index)` for every row whose name begins `text`, in load order.
template <typename Visit>
void for_each_matching_row(const keyword_table& table, std::string_view text, Visit&& visit) {
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(i < text.size() ? text[i] : '\0');
    };
    const std::size_t group = string_group(byte(0), byte(1));
    // The string's first 16 bytes, zero beyond its end, against each name's first 16: names hold
    // no zero byte, so a name longer than the string never compares equal.
    std::uint64_t head = 0;
    std::uint64_t second = 0;
    std::memcpy(&head, text.data(), std::min<std::size_t>(text.size(), 8));
    if (text.size() > 8)
        std::memcpy(&second, text.data() + 8, std::min<std::size_t>(text.size() - 8, 8));
    const keyword_index& index = table.index;
    for (std::uint32_t at = index.group_start[group]; at < index.group_start[group + 1]; ++at) {
        const std::size_t size = index.name_sizes[at];
        if ((head & leading_bytes[std::min<std::size_t>(size, 8)]) != index.heads[at]) continue;
        const std::uint32_t row = index.rows[at];
        if (size > 8) {
            const std::string_view name = name_of(table.entries, row);
            std::uint64_t name_second = 0;
            const std::size_t more = std::min<std::size_t>(name.size() - 8, 8);
            std::memcpy(&name_second, name.data() + 8, more);
            if ((second & leading_bytes[more]) != name_second) continue;
            if (name.size() > 16 && !text.starts_with(name)) continue;
        }
        visit(row);
    }
}

}  // namespace trimbora::keywords
