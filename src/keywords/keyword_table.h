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

// Row numbers grouped by the first character a string must have to meet them, each group in load
// order, so that a string is tried only against the rows that can match it. A row with an empty
// name meets every string and so stands in every group.
struct keyword_index {
    std::array<std::uint32_t, 257> group_start{};  // group of character c: rows [c], [c + 1])
    std::vector<std::uint32_t> rows;
    // Per entry of `rows`: the first up to 8 bytes of the name as one word, and the mask of the
    // bytes it holds, so that one comparison settles most rows.
    std::vector<std::uint64_t> heads;
    std::vector<std::uint64_t> head_masks;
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
    // An empty string begins with no character: only the rows of empty name, in group 0 (names
    // hold no zero byte), meet it.
    const auto first = static_cast<unsigned char>(text.empty() ? '\0' : text[0]);
    // The string's first 8 bytes, zero beyond its end, against each name's first 8: names hold no
    // zero byte, so a name longer than the string never compares equal.
    std::uint64_t head = 0;
    std::memcpy(&head, text.data(), std::min<std::size_t>(text.size(), 8));
    const keyword_index& index = table.index;
    for (std::uint32_t at = index.group_start[first]; at < index.group_start[first + 1u]; ++at) {
        if ((head & index.head_masks[at]) != index.heads[at]) continue;
        const std::uint32_t row = index.rows[at];
        const std::string& name = table.entries[row].name;
        if (name.size() > 8 && !text.starts_with(name)) continue;
        visit(row);
    }
}

}  // namespace trimbora::keywords
