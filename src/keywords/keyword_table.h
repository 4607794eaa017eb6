#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace trimbora::keywords {

inline constexpr int max_parameters = 10;

// One dictionary line: a SEG-2 keyword prefix, what to do with a matching string, and where.
struct keyword_entry {
    std::string name;
    std::int16_t function_code = 0;
    std::int16_t index = 0;
    std::array<double, max_parameters> parameters{};
    std::size_t line_number = 0;  // in the dictionary file, from 1; 0 for a row built in code
};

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
    // Per entry of `rows`: the name's first 8 bytes as one word, and the mask of the bytes it
    // holds, then its next 8 the same way, so that two comparisons settle every name of up to 16
    // characters (most keywords) and most longer ones.
    std::vector<std::uint64_t> heads;
    std::vector<std::uint64_t> head_masks;
    std::vector<std::uint64_t> seconds;
    std::vector<std::uint64_t> second_masks;
};

// The dictionary in file order; every row is applied to every string it matches.
struct keyword_table {
    std::vector<keyword_entry> entries;
    keyword_index index;
};

// The rows, in this order, with their index.
keyword_table make_keyword_table(std::vector<keyword_entry> rows);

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
        if ((head & index.head_masks[at]) != index.heads[at]) continue;
        if ((second & index.second_masks[at]) != index.seconds[at]) continue;
        const std::uint32_t row = index.rows[at];
        const std::string& name = table.entries[row].name;
        if (name.size() > 16 && !text.starts_with(name)) continue;
        visit(row);
    }
}

}  // namespace trimbora::keywords
