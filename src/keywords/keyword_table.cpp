#include "keywords/keyword_table.h"

namespace trimbora::keywords {

namespace {

bool meets_character(const keyword_entry& row, unsigned c) {
    return row.name.empty() || static_cast<unsigned char>(row.name[0]) == c;
}

}  // namespace

keyword_table make_keyword_table(std::vector<keyword_entry> rows) {
    keyword_table table;
    table.entries = std::move(rows);
    keyword_index& index = table.index;
    std::size_t catch_all = 0;
    for (const keyword_entry& row : table.entries) {
        if (row.name.empty())
            ++catch_all;
        else
            ++index.group_start[static_cast<unsigned char>(row.name[0]) + 1];
    }
    for (std::size_t c = 1; c < index.group_start.size(); ++c)
        index.group_start[c] += index.group_start[c - 1] + static_cast<std::uint32_t>(catch_all);
    index.rows.reserve(index.group_start.back());
    for (unsigned c = 0; c < 256; ++c) {
        if (index.group_start[c] == index.group_start[c + 1]) continue;
        for (std::uint32_t r = 0; r < table.entries.size(); ++r)
            if (meets_character(table.entries[r], c)) index.rows.push_back(r);
    }
    index.heads.assign(index.rows.size(), 0);
    index.head_masks.assign(index.rows.size(), 0);
    for (std::size_t at = 0; at < index.rows.size(); ++at) {
        const std::string& name = table.entries[index.rows[at]].name;
        const std::size_t length = std::min<std::size_t>(name.size(), 8);
        std::memcpy(&index.heads[at], name.data(), length);
        std::memset(&index.head_masks[at], 0xFF, length);
    }
    return table;
}

}  // namespace trimbora::keywords
