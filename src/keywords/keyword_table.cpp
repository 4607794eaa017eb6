#include "keywords/keyword_table.h"

namespace trimbora::keywords {

namespace {

// Calls `each(group)` for every group of strings the row can meet: the group of the name's first
// two characters, the 64 groups of its one character, or, for an empty name, all of them.
template <typename Each>
void for_each_group(const keyword_entry& row, Each&& each) {
    const std::string& name = row.name;
    std::size_t first = 0;
    std::size_t count = string_groups;
    if (name.size() == 1) {
        first = string_group(static_cast<unsigned char>(name[0]), 0);
        count = 64;
    } else if (name.size() > 1) {
        first =
            string_group(static_cast<unsigned char>(name[0]), static_cast<unsigned char>(name[1]));
        count = 1;
    }
    for (std::size_t group = first; group < first + count; ++group)
        each(group);
}

}  // namespace

keyword_table make_keyword_table(std::vector<keyword_entry> rows) {
    keyword_table table;
    table.entries = std::move(rows);
    keyword_index& index = table.index;
    index.group_start.assign(string_groups + 1, 0);
    for (const keyword_entry& row : table.entries)
        for_each_group(row, [&](std::size_t group) { ++index.group_start[group + 1]; });
    for (std::size_t group = 1; group <= string_groups; ++group)
        index.group_start[group] += index.group_start[group - 1];
    // Rows in load order, each put behind those of its groups put so far.
    index.rows.resize(index.group_start.back());
    std::vector<std::uint32_t> next(index.group_start.begin(), index.group_start.end() - 1);
    for (std::uint32_t r = 0; r < table.entries.size(); ++r)
        for_each_group(table.entries[r], [&](std::size_t group) { index.rows[next[group]++] = r; });
    index.heads.assign(index.rows.size(), 0);
    index.head_masks.assign(index.rows.size(), 0);
    index.seconds.assign(index.rows.size(), 0);
    index.second_masks.assign(index.rows.size(), 0);
    for (std::size_t at = 0; at < index.rows.size(); ++at) {
        const std::string& name = table.entries[index.rows[at]].name;
        const std::size_t length = std::min<std::size_t>(name.size(), 8);
        std::memcpy(&index.heads[at], name.data(), length);
        std::memset(&index.head_masks[at], 0xFF, length);
        if (name.size() <= 8) continue;
        const std::size_t more = std::min<std::size_t>(name.size() - 8, 8);
        std::memcpy(&index.seconds[at], name.data() + 8, more);
        std::memset(&index.second_masks[at], 0xFF, more);
    }
    return table;
}

}  // namespace trimbora::keywords
