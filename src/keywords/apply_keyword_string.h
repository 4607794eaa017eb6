#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "keywords/keyword_effect.h"
#include "keywords/keyword_table.h"
#include "segy/header_record.h"

namespace trimbora::keywords {

// Carries out one row with one string, recording in `effect` what it stored.
void carry_out(const keyword_entry& row, std::string_view text, segy::headers& headers,
               row_effect& effect);

// What each row last did, and with which string. A survey repeats most of its strings trace after
// trace (the interval, the gain, the filters, the shot's own location), and what a row stores
// depends on nothing but the row and the string: a repeat stores the remembered values again
// instead of scanning and reading the string once more.
struct remembered_effect {
    std::string text;
    row_effect effect;
    bool known = false;
};
struct effect_memory {
    std::vector<remembered_effect> rows;  // one per dictionary row
};

effect_memory make_effect_memory(const keyword_table& table);

// carry_out, or the remembered effect stored again when `text` is the row's last string.
const row_effect& carry_out_remembered(const keyword_entry& row, std::string_view text,
                                       segy::headers& headers, remembered_effect& memory);

// Moves one SEG-2 string into the headers: every dictionary row whose name begins the string is
// carried out, in load order. `observe` is called with a keyword_event for each row met, and once
// without a row when none was.
template <typename Observer>
void apply_keyword_string(const keyword_table& table, effect_memory& memory, std::string_view text,
                          segy::headers& headers, Observer&& observe) {
    bool matched = false;
    for_each_matching_row(table, text, [&](std::uint32_t row_index) {
        matched = true;
        const keyword_entry& row = table.entries[row_index];
        const row_effect& effect = carry_out_remembered(row, text, headers, memory.rows[row_index]);
        observe(keyword_event{text, &row, row_index, &effect});
    });
    if (!matched) observe(keyword_event{text});
}

// The same for a single string, with nothing remembered: every row met is carried out afresh.
template <typename Observer>
void apply_keyword_string(const keyword_table& table, std::string_view text, segy::headers& headers,
                          Observer&& observe) {
    effect_memory fresh = make_effect_memory(table);
    apply_keyword_string(table, fresh, text, headers, observe);
}

}  // namespace trimbora::keywords
