#include "keywords/apply_keyword_string.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "keywords/keyword_functions.h"
#include "run/messages.h"

namespace trimbora::keywords {

namespace {

void carry_out(const keyword_entry& row, std::string_view string, segy::headers& headers,
               std::FILE* console) {
    switch (row.function_code) {
        case 0:
            break;
        case 1:
            store_scaled_value(row, string, headers.trace);
            break;
        case 2:
            store_reel_code(row, string, headers.reel);
            break;
        case 3:
            store_text_card(row, string, headers.reel);
            break;
        case 4:
            store_trace_kind(row, string, headers.trace);
            break;
        case 5:
            store_value_list(row, string, headers.trace);
            break;
        case 6:
            store_acquisition_date(row, string, headers.trace);
            break;
        default:
            run::report_undefined_function(console, row.function_code);
            break;
    }
}

}  // namespace

void index_keyword_table(keyword_table& table) {
    keyword_index& index = table.index;
    index.covered = 0;
    index.group_start.fill(0);
    index.rows.assign(table.entries.size(), 0);
    for (const keyword_entry& row : table.entries) {
        if (row.name.empty()) return;
        ++index.group_start[static_cast<unsigned char>(row.name[0]) + 1];
    }
    for (std::size_t c = 1; c < index.group_start.size(); ++c)
        index.group_start[c] += index.group_start[c - 1];
    std::array<std::uint32_t, 256> next{};
    std::copy_n(index.group_start.begin(), next.size(), next.begin());
    for (std::uint32_t r = 0; r < table.entries.size(); ++r)
        index.rows[next[static_cast<unsigned char>(table.entries[r].name[0])]++] = r;
    index.heads.assign(index.rows.size(), 0);
    index.head_masks.assign(index.rows.size(), 0);
    for (std::size_t at = 0; at < index.rows.size(); ++at) {
        const std::string& name = table.entries[index.rows[at]].name;
        const std::size_t length = std::min<std::size_t>(name.size(), 8);
        std::memcpy(&index.heads[at], name.data(), length);
        std::memset(&index.head_masks[at], 0xFF, length);
    }
    index.covered = table.entries.size();
}

void apply_keyword_string(const keyword_table& table, const char* text, segy::headers& headers,
                          std::FILE* console) {
    const std::string_view string(text, std::strlen(text));
    bool matched = false;
    if (table.index.covered == table.entries.size()) {
        // Only the rows whose names begin with the string's first character; an empty string
        // begins with none of them.
        const auto first = static_cast<unsigned char>(string.empty() ? '\0' : string[0]);
        // The string's first 8 bytes, zero beyond its end, against each name's first 8: names
        // hold no zero byte, so a name longer than the string never compares equal.
        std::uint64_t head = 0;
        std::memcpy(&head, string.data(), std::min<std::size_t>(string.size(), 8));
        const keyword_index& index = table.index;
        for (std::uint32_t at = index.group_start[first]; at < index.group_start[first + 1u];
             ++at) {
            if ((head & index.head_masks[at]) != index.heads[at]) continue;
            const keyword_entry& row = table.entries[index.rows[at]];
            if (row.name.size() > 8 && !string.starts_with(row.name)) continue;
            matched = true;
            carry_out(row, string, headers, console);
        }
    } else {
        for (const keyword_entry& row : table.entries) {
            if (!string.starts_with(row.name)) continue;
            matched = true;
            carry_out(row, string, headers, console);
        }
    }
    if (!matched) run::report_no_match(console, text);
}

}  // namespace trimbora::keywords
