#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "findings/dictionary_findings.h"
#include "strings/survey_report.h"

namespace trimbora::strings {

enum class warning_kind : std::uint8_t {
    no_match,            // a keyword's strings meet no row
    prefix_trap,         // a storing row meets a longer keyword
    overlap,             // strings of several keywords write the same bytes
    dictionary,          // a line that cannot mean what it seems
    unmet_row,           // a row no string meets
    no_sample_interval,  // traces whose trace 117-118 ends as 0
    inexact_interval,    // a sample interval that is no whole number of microseconds
    mixed_recording,     // files that differ in sample interval or sample count
    unlisted_word,       // a code-2 or code-4 value that is no word of the list
    swallowed_keyword,   // a keyword met only by code-0 rows of shorter keywords
    no_month,            // a date whose month token is no month
    time_backwards,      // acquisition times that go backwards along the sequence
    card_written_over,   // a text card filled by more than one string

    // What a SEG-Y rev 2.1 copy cannot keep of the text slots.
    card_in_rev2_fields,      // slot 21 or 23, which rev 2.1 fields write over
    card_cut_by_rev2_layout,  // a card past 76 bytes, or slot 20: cut by the rev 2.1 layout

    offset_not_whole,  // a source-receiver offset that trace 37-40 holds cut to whole units
    delay_change,      // a recording delay that is not the same in every trace
};

// What will go wrong, naming the keyword and the dictionary line (0 when none).
struct warning {
    warning_kind kind;
    std::string keyword;
    std::size_t line = 0;
    std::uint64_t count = 0;  // strings, traces or rows it concerns; 0 when that says nothing
    std::string message;
};

const char* kind_name(warning_kind kind);

// The dictionary lines on their own: codes and indexes that are not numbers, undefined codes,
// targets outside the headers, factors of 0, code-5 modes outside 0-3, positions never filled.
// `rows` says what the survey's strings did with them.
std::vector<warning> check_dictionary(const findings::dictionary_check& check,
                                      const keywords::keyword_table& table,
                                      const findings::row_records& rows);

// The warnings in the order a report gives them. The rows no string meets, which may be millions,
// are made one at a time as they are visited, never held.
struct warning_list {
    const survey_report* report = nullptr;
    std::vector<warning> before;  // the dictionary's lines, strings no row meets, traps, overlaps
    std::size_t unmet_rows = 0;   // then the rows no string meets
    std::vector<warning> after;   // then the sample interval and the recorders' values

    std::size_t size() const { return before.size() + unmet_rows + after.size(); }
    void for_each(const std::function<void(const warning&)>& visit) const;
};

// Everything the survey shows: the dictionary's lines, strings no row meets, prefix traps, bytes
// several keywords write, rows no string meets, and a sample interval never set.
warning_list survey_warnings(const survey_report& report, const findings::dictionary_check& check);

}  // namespace trimbora::strings
