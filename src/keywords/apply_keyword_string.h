#pragma once

#include <cstdint>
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

// What the strings met lately did. A survey repeats most of its strings trace after trace (the
// interval, the gain, the filters, the shot's location) and file after file (each channel's
// number and, on a fixed spread, its receiver's location), and which rows a string meets and what
// they store depend on nothing but the string: a string met again is not matched against the
// dictionary, and each of its rows stores the remembered values again instead of scanning and
// reading the string once more. The strings are kept in a fixed number of places chosen by their
// hash, so the memory does not grow with the survey; a string whose place another took is
// matched and carried out afresh.
struct remembered_string {
    std::string text;
    bool known = false;
    std::vector<std::uint32_t> rows;  // the rows the string met, in load order
    std::vector<row_effect> effects;  // what each of them stored
    // Each of them as read from the dictionary's store, which packs them tight, so that a string
    // met again does not read its rows back again.
    std::vector<keyword_entry> row_copies;
};
struct effect_memory {
    std::vector<remembered_string> places;
};

effect_memory make_effect_memory();

// Where `text` is remembered, or would be.
remembered_string& place_of(effect_memory& memory, std::string_view text);

// A remembered row carried out again: its values stored again, or, for a row whose effect does
// not hold everything it does (a text card), carried out afresh.
void carry_out_again(const keyword_entry& row, std::string_view text, segy::headers& headers,
                     row_effect& effect);

// Moves one SEG-2 string into the headers: every dictionary row whose name begins the string is
// carried out, in load order. `observe` is called with a keyword_event for each row met, and once
// without a row when none was.
template <typename Observer>
void apply_keyword_string(const keyword_table& table, effect_memory& memory, std::string_view text,
                          segy::headers& headers, Observer&& observe) {
    remembered_string& place = place_of(memory, text);
    if (place.known && place.text == text) {
        for (std::size_t k = 0; k < place.rows.size(); ++k) {
            const keyword_entry& row = place.row_copies[k];
            carry_out_again(row, text, headers, place.effects[k]);
            observe(keyword_event{text, &row, place.rows[k], &place.effects[k]});
        }
        if (place.rows.empty()) observe(keyword_event{text});
        return;
    }
    // Known again only once every row met was carried out: an observer that stops the run midway
    // leaves the place empty.
    place.known = false;
    place.rows.clear();
    place.effects.clear();
    std::size_t copies = 0;
    for_each_matching_row(table, text, [&](std::uint32_t row_index) {
        // A copy kept from the place's last string lends its name's storage.
        if (copies == place.row_copies.size()) place.row_copies.emplace_back();
        keyword_entry& row = place.row_copies[copies++];
        read_row(table.entries, row_index, row);
        place.rows.push_back(row_index);
        row_effect& effect = place.effects.emplace_back();
        carry_out(row, text, headers, effect);
        observe(keyword_event{text, &row, row_index, &effect});
    });
    if (place.rows.empty()) observe(keyword_event{text});
    place.row_copies.resize(copies);
    place.text.assign(text);
    place.known = true;
}

// The same for a single string, with nothing remembered: every row met is carried out afresh.
template <typename Observer>
void apply_keyword_string(const keyword_table& table, std::string_view text, segy::headers& headers,
                          Observer&& observe) {
    bool matched = false;
    keyword_entry row;
    for_each_matching_row(table, text, [&](std::uint32_t row_index) {
        matched = true;
        read_row(table.entries, row_index, row);
        row_effect effect;
        carry_out(row, text, headers, effect);
        observe(keyword_event{text, &row, row_index, &effect});
    });
    if (!matched) observe(keyword_event{text});
}

}  // namespace trimbora::keywords
