#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/command_line.h"
#include "qc/threshold_options.h"

// The QC options of the programs that check records: --qc and a value option per threshold,
// read from one table by each program's front end.
namespace trimbora::words {

// A program's own option rows followed by a row for each threshold.
template <std::size_t N>
constexpr auto with_qc_options(const platform::option_row (&own)[N]) {
    std::array<platform::option_row, N + qc::threshold_option_count> rows{};
    std::size_t next = 0;
    for (const platform::option_row& row : own)
        rows[next++] = row;
    for (const qc::threshold_option& option : qc::threshold_options)
        rows[next++] = {.name = option.name, .takes_value = true};
    return rows;
}

// --qc and the thresholds given (the last of each); false, with `why`, for a threshold that is
// not a number of its kind or is given without --qc. A run that checks every record whatever
// its options say (a watch) takes the thresholds without --qc.
bool read_qc_options(const platform::parsed_command_line& parsed, bool& checked,
                     qc::thresholds& limits, std::string& why, bool checks_anyway = false);

}  // namespace trimbora::words
