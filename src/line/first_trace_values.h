#pragma once

#include <cstdint>

#include "findings/conversion_findings.h"
#include "keywords/keyword_effect.h"
#include "segy/header_record.h"
#include "standard_format/rev2_headers.h"

// What a rev 2.1 copy holds beyond the converter's headers, taken from the strings as the walk
// carries them out: the exact interval the code-1 row asked for, and whether the time of day was
// written by a string whose keyword says UTC. Per file and per trace as the walk resets the
// trace header.
namespace trimbora::line {

struct time_writer {
    bool utc = false;  // the string that last wrote trace bytes 161-166 has a keyword in "_UTC"
};

struct time_watch {
    time_writer file_start;
    time_writer current;
};

void watch_time_file_begins(time_watch& watch);
void watch_time_file_start_kept(time_watch& watch);
void watch_time_trace_begins(time_watch& watch);
void watch_time_keyword(time_watch& watch, const keywords::keyword_event& event);

// The first trace's exact interval in microseconds (0 where no code-1 row set it to a positive
// value) and its time basis code: 4 (UTC) where `time` says so, otherwise its bytes 167-168.
standard_format::rev2_values first_trace_values(const findings::interval_writer& interval,
                                                const time_watch& time,
                                                const segy::trace_header& written);

// The asked value as the nearest double.
double asked_number(const findings::asked_value& asked);

}  // namespace trimbora::line
