#pragma once

#include <string_view>

#include "keywords/keyword_effect.h"
#include "keywords/keyword_table.h"
#include "segy/header_record.h"

// The six things a dictionary row can do with a string that it matches. Each takes the whole
// string, keyword included, and adds what it stored to `effect`. A value whose target lies outside
// the records is not stored.
namespace trimbora::keywords {

// Code 1: trace word `index` = value x parameter 1, rounded half up.
void store_scaled_value(const keyword_entry& row, std::string_view text, segy::trace_header& trace,
                        row_effect& effect);
// Code 2: reel word `index` = the code of a listed word (AS_ACQUIRED, FEET, ...).
void store_reel_code(const keyword_entry& row, std::string_view text, segy::reel_header& reel,
                     row_effect& effect);
// Code 3: the whole string into the 80-byte card slot at reel byte (index - 1) x 160 + 1, each
// control character (below 0x20, and 0x7F) as a space, zero-filled after the string.
void store_text_card(const keyword_entry& row, std::string_view text, segy::reel_header& reel,
                     row_effect& effect);
// Code 4: trace word `index` = 1, or the code of a listed trace type.
void store_trace_kind(const keyword_entry& row, std::string_view text, segy::trace_header& trace,
                      row_effect& effect);
// Code 5: up to nine values, in the form that mode `index` (0 to 3) gives them.
void store_value_list(const keyword_entry& row, std::string_view text, segy::trace_header& trace,
                      row_effect& effect);
// Code 6: dd/mmm/yyyy into trace words `index` (year) and `index` + 1 (day of the year).
void store_acquisition_date(const keyword_entry& row, std::string_view text,
                            segy::trace_header& trace, row_effect& effect);

}  // namespace trimbora::keywords
