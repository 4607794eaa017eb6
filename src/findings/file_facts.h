#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "findings/survey_facts.h"
#include "keywords/keyword_effect.h"
#include "segy/header_record.h"

// The per-file facts and per-row findings of a survey walk that the survey-wide warnings read:
// sample interval and counts, acquisition dates, unlisted words, text cards written more than once.
namespace trimbora::findings {

// A file opened as SEG-2 gets a fresh entry in report.files.
void begin_file_facts(survey_report& report, const std::string& name);

// A row a string met, in `file_name`'s trace `trace_in_file` (0: its file block).
// `reel_open`: the reel header has not gone out yet.
void note_row_facts(survey_report& report, const keywords::keyword_event& event,
                    const std::string& file_name, std::int32_t trace_in_file, bool reel_open);

// A trace of the current file as the conversion writes it.
void note_trace_facts(survey_report& report, const segy::trace_header& on_disk,
                      std::uint32_t sample_count);

// Whether a string meets only code-0 rows named by a shorter keyword: such a string is passed in
// silence and never reported as unmatched.
struct swallow_check {
    std::array<std::size_t, 4> rows{};  // the first code-0 rows of shorter keywords it met
    std::size_t count = 0;
    bool own_row = false;  // it met a row of its own keyword, or one that stores

    void met(const keywords::keyword_event& event, std::string_view keyword);
    void finish(keyword_record& record) const;
};

// How many values the string holds after its keyword, for the suggested value lists.
void note_value_counts(keyword_record& record, std::string_view text);

}  // namespace trimbora::findings
