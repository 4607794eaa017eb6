#pragma once

#include <cstddef>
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
// Text card slots: 80 bytes each, 160 bytes apart from reel byte 1. Cards 1 to 20 lie in the text
// part; 21 to 23 in the binary part, 23 the last whose 80 bytes end inside the 3600-byte record.
inline constexpr std::size_t text_card_bytes = 80;
inline constexpr std::size_t text_card_spacing = 160;
inline constexpr int last_text_part_card = 20;
inline constexpr int last_text_card = 23;
constexpr std::size_t text_card_first_byte(int index) {
    return static_cast<std::size_t>(index - 1) * text_card_spacing + 1;
}

// Code 3: the whole string into the card slot `index` (1 to last_text_card), each control
// character (below 0x20, and 0x7F) as a space, zero-filled after the string.
void store_text_card(const keyword_entry& row, std::string_view text, segy::reel_header& reel,
                     row_effect& effect);
// Code 4: trace word `index` = 1, or the code of a listed trace type.
void store_trace_kind(const keyword_entry& row, std::string_view text, segy::trace_header& trace,
                      row_effect& effect);
// Code 5: up to nine values, in the form that mode `index` (0 to 3) gives them.
// The first trace word the value at position p fills in mode `mode`: truncate(p - 1) + 1, and one
// word further on in mode 1; 0 when p is not a number a record could hold.
long long value_list_word(double p, int mode);
void store_value_list(const keyword_entry& row, std::string_view text, segy::trace_header& trace,
                      row_effect& effect);
// Code 6: dd/mmm/yyyy into trace words `index` (year) and `index` + 1 (day of the year).
void store_acquisition_date(const keyword_entry& row, std::string_view text,
                            segy::trace_header& trace, row_effect& effect);

}  // namespace trimbora::keywords
