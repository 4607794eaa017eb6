#pragma once

#include <cstdint>
#include <vector>

#include "qc/record_measures.h"

// A line's records reduced: a channel flagged the same way in every record of the line is one
// fault of the line, taken out of each record's flags and verdict, not a bad shot each time.
namespace trimbora::qc {

struct line_fault {
    std::int32_t channel = 0;
    trace_flag flag = trace_flag::dead;
    friend bool operator==(const line_fault&, const line_fault&) = default;
};

struct line_result {
    std::vector<line_fault> faults;      // by channel, then flag
    std::vector<record_result> records;  // each without the line's faults, verdicts redone
};

// A line of one record has no line faults: its flags stay the record's.
line_result reduce_line(std::vector<record_result> records, const thresholds& limits);

}  // namespace trimbora::qc
