#pragma once

#include <cstdint>

#include "findings/conversion_findings.h"
#include "segy/header_record.h"
#include "standard_format/rev2_headers.h"

// What a rev 2.1 copy holds beyond the converter's headers, taken from the strings as the walk
// carries them out: the exact interval the code-1 row asked for, and whether the time of day was
// written by a string whose keyword says UTC, as the conversion's watch follows them per file and
// per trace.
namespace trimbora::line {

// The first trace's exact interval in microseconds (0 where no code-1 row set it to a positive
// value) and its time basis code: 4 (UTC) where `writers` say so, otherwise its bytes 167-168.
standard_format::rev2_values first_trace_values(const findings::header_writers& writers,
                                                const segy::trace_header& written);

// The asked value as the nearest double.
double asked_number(const findings::asked_value& asked);

}  // namespace trimbora::line
