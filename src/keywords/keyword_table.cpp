#include "keywords/keyword_table.h"

namespace trimbora::keywords {

namespace {

// Calls `each(group)` for every group of strings the row can meet: the group of the name's first
// two characters, the 64 groups of its one character, or, for an empty name, all of them.
template <typename Each>
void for_each_group(std::string_view name, Each&& each) {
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

keyword_table make_keyword_table(keyword_rows rows) {
    keyword_table table;
    table.entries = std::move(rows);
    const keyword_rows& entries = table.entries;
    keyword_index& index = table.index;
    index.group_start.assign(string_groups + 1, 0);
    for (std::size_t r = 0; r < entries.size(); ++r)
        for_each_group(name_of(entries, r),
                       [&](std::size_t group) { ++index.group_start[group + 1]; });
    for (std::size_t group = 1; group <= string_groups; ++group)
        index.group_start[group] += index.group_start[group - 1];
    // Rows in load order, each put behind those of its groups put so far; every vector is sized
    // once, so that the index never stands twice in memory.
    const std::size_t placed = index.group_start.back();
    index.rows.assign(placed, 0);
    index.heads.assign(placed, 0);
    index.name_sizes.assign(placed, 0);
    std::vector<std::uint32_t> next(index.group_start.begin(), index.group_start.end() - 1);
    for (std::uint32_t r = 0; r < entries.size(); ++r) {
        const std::string_view name = name_of(entries, r);
        std::uint64_t head = 0;
        std::memcpy(&head, name.data(), std::min<std::size_t>(name.size(), 8));
        const auto size = static_cast<std::uint8_t>(std::min<std::size_t>(name.size(), 255));
        for_each_group(name, [&](std::size_t group) {
            const std::uint32_t at = next[group]++;
            index.rows[at] = r;
            index.heads[at] = head;
            index.name_sizes[at] = size;
        });
    }
    return table;
}

keyword_table make_keyword_table(const std::vector<keyword_entry>& rows) {
    keyword_rows stored;
    for (const keyword_entry& row : rows)
        append_row(stored, row);
    return make_keyword_table(std::move(stored));
}

}  // namespace trimbora::keywords
