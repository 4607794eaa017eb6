#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "findings/survey_facts.h"
#include "keywords/dictionary.h"
#include "keywords/keyword_table.h"

// What a dictionary line cannot mean the way it seems, found from the line as written, its row as
// loaded and what the survey's strings did with it.
namespace trimbora::findings {

enum class line_fault : std::uint8_t {
    star_row,            // begins with a space or tab before "*": a row, not a comment
    keyword_only,        // read as code 0, meets no string
    not_whole_number,    // `field` (code or index) is `text`, read as `number`
    undefined_code,      // code `number`
    not_a_number,        // parameter `number` is `text`, read as `value`
    ignored_parameters,  // `number` parameters after the first `second` are ignored by code `third`
    no_index,            // read as 0
    word_outside,        // target word `number` outside the `field` header of `second` words
    factor_zero,         // `given`: written as 0, else left out
    mode_outside,        // code 5 mode `number`
    no_positions,        // a value list without positions
    position_outside,    // position `number` (written `text`) outside the trace header
    positions_unfilled,  // positions `number` to `second`; the strings hold at most `third`
    card_outside,        // text card `number` outside cards 1-`second`
    card_in_binary,      // text card `number` lies in the reel header's binary part
};

struct line_finding {
    std::size_t line = 0;
    std::string row_name;  // as a report shows it
    line_fault fault = line_fault::star_row;
    std::string field;  // "code", "index", "trace", "reel"
    std::string text;   // the field as written, without the line's newline
    long long number = 0;
    long long second = 0;
    long long third = 0;
    double value = 0;
    bool given = false;
};

// The dictionary's lines checked as they are loaded, so that no line is kept: what each says
// wrong on its own, and for each value list with positions where its one finding that depends on
// the survey's strings would stand.
struct dictionary_check {
    struct value_list {
        std::uint32_t row = 0;
        std::uint32_t positions = 0;
        std::size_t found_before = 0;  // findings of the lines before it and of its own line
    };
    std::vector<line_finding> found;
    std::vector<value_list> value_lists;
    std::size_t rows = 0;
};

// Checks the next line of the table, `row` as loaded from it.
void check_dictionary_line(dictionary_check& check, const keywords::dictionary_line_view& line,
                           const keywords::keyword_entry& row);

// Every finding in load order; `rows` says what the survey's strings did with the lines.
std::vector<line_finding> dictionary_findings(const dictionary_check& check,
                                              const keywords::keyword_table& table,
                                              const row_records& rows);

}  // namespace trimbora::findings
