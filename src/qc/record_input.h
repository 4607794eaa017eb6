#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// One record as QC reads it: each trace's samples as the recorder's counts (before any descaling
// or stack division) and the few header values the measures need. A caller fills it from the walk
// of SEG-2 files or from SEG-Y traces; the spans must outlive the measuring.
namespace trimbora::qc {

struct trace_input {
    std::span<const float> samples;  // counts
    std::int32_t channel = 0;        // the recorder's channel number
    double group_x = 0;              // receiver position along the line, metres
    int trace_id = 0;                // SEG-Y trace identification code; 0 when none is known
    std::string_view trace_type;     // SEG-2 TRACE_TYPE; empty when the trace has none
    double receiver_spacing = 0;     // metres; 0 when unknown (then taken from the group x)
    double delay = 0;                // seconds from the source to the first sample
    double sample_interval = 0;      // seconds
};

struct record_input {
    std::vector<trace_input> traces;  // in the record's order
};

// Whether the trace's id or TRACE_TYPE says auxiliary (a trigger, time break, uphole, sweep,
// test or gun signature): such traces are left out of every measure.
bool is_auxiliary(const trace_input& trace);

}  // namespace trimbora::qc
