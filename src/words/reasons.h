#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "survey/walk_events.h"

// The reason line of every input the converter skips or stops at: the input's name, then what
// was wrong with it, from the walk's event. The converter prints these lines and trimbora-strings
// quotes them, so both say the same of a file.
namespace trimbora::words {

// "NAME: REASON".
std::string reason_line(std::string_view name, std::string_view reason);

// Where in a SEG-2 file a read was: "file descriptor block", "trace 2 strings", ...
std::string place_in_file(survey::file_part part, std::int32_t trace);

// Each reason, the text after "NAME: ".
std::string open_failure_reason(const survey::missing_file& missing);
std::string cut_short_reason(const survey::cut_short_file& cut);
std::string data_format_reason(const survey::unknown_data_format& unknown);
std::string stop_reason(const survey::run_stop& stop);

}  // namespace trimbora::words
