#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace trimbora::keywords {

inline constexpr int max_parameters = 10;

// One dictionary line: a SEG-2 keyword prefix, what to do with a matching string, and where.
struct keyword_entry {
    std::string name;
    std::int16_t function_code = 0;
    std::int16_t index = 0;
    std::array<double, max_parameters> parameters{};
};

// Row numbers grouped by the first character of their names, each group in load order, so that a
// string is tried only against the rows that can match it. It covers the table only while
// `covered` equals the number of rows; a table filled by hand is searched row by row.
struct keyword_index {
    std::array<std::uint32_t, 257> group_start{};  // group of character c: rows [c], [c + 1])
    std::vector<std::uint32_t> rows;
    // Per entry of `rows`: the first up to 8 bytes of the name as one word, and the mask of the
    // bytes it holds, so that one comparison settles most rows.
    std::vector<std::uint64_t> heads;
    std::vector<std::uint64_t> head_masks;
    std::size_t covered = 0;
};

// The dictionary in file order; every row is applied to every string it matches.
struct keyword_table {
    std::vector<keyword_entry> entries;
    keyword_index index;
};

// Builds `table.index` over the rows as they stand. Rows with an empty name match every string
// and so belong to no group: a table holding one is left to the row-by-row search.
void index_keyword_table(keyword_table& table);

}  // namespace trimbora::keywords
