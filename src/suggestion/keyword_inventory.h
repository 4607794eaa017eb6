#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "findings/shown_text.h"
#include "findings/survey_findings.h"
#include "suggestion/survey_report.h"

namespace trimbora::suggestion {

// The keyword of a SEG-2 string: its text up to the first space, tab or line break.
std::string_view keyword_of(std::string_view text);

// The value after the keyword as one line: each line of a multi-line value (NOTE) trimmed, empty
// ones dropped, the rest joined with " | "; control characters shown as spaces.
std::string display_value(std::string_view text);

// Text safe to print on one line.
using findings::printable;

// The id of the keyword's record, added on first sight; unlisted_keyword past the cap. The id
// `guess` is tried first: the files of a survey hold their strings in much the same order, so
// the keyword that followed the previous string's keyword last time is most often the one.
std::uint16_t find_or_add_keyword(survey_report& report, std::string_view keyword,
                                  std::uint16_t guess);

// Counts one string of the keyword (the record's name is the string's keyword), read in `where` of
// the file and trace with these serials: `file_name`'s trace `trace` (0: its file block). False
// when the string is the same as the keyword's last one, which adds nothing to its values.
bool count_occurrence(keyword_record& record, descriptor_block where, std::uint64_t file_serial,
                      std::uint64_t trace_serial, std::string_view text, std::string_view file_name,
                      std::int32_t trace);

// The keyword's name for messages, also for an unlisted one.
using findings::keyword_name;

}  // namespace trimbora::suggestion
