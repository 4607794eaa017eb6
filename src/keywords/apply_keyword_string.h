#pragma once

#include <string_view>

#include "keywords/keyword_effect.h"
#include "keywords/keyword_table.h"
#include "segy/header_record.h"

namespace trimbora::keywords {

// Carries out one row with one string, recording in `effect` what it stored.
void carry_out(const keyword_entry& row, std::string_view text, segy::headers& headers,
               row_effect& effect);

// Moves one SEG-2 string into the headers: every dictionary row whose name begins the string is
// carried out, in load order. `observe` is called with a keyword_event for each row met, and once
// without a row when none was.
template <typename Observer>
void apply_keyword_string(const keyword_table& table, std::string_view text, segy::headers& headers,
                          Observer&& observe) {
    bool matched = false;
    for_each_matching_row(table, text, [&](std::uint32_t row_index) {
        matched = true;
        const keyword_entry& row = table.entries[row_index];
        row_effect effect;
        carry_out(row, text, headers, effect);
        observe(keyword_event{text, &row, row_index, &effect});
    });
    if (!matched) observe(keyword_event{text});
}

}  // namespace trimbora::keywords
