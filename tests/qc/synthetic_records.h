#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qc/record_input.h"

// Synthetic shot records in counts: a wavelet crossing a spread of receivers 2 m apart with a
// little moveout, over a low noise, and the faults a test plants in them.
namespace trimbora::qc::testing {

struct synthetic_trace {
    std::vector<float> samples;
    std::int32_t channel = 0;
    double group_x = 0;
    int trace_id = 1;
    std::string trace_type;
};

struct synthetic_record {
    std::vector<synthetic_trace> traces;
    double delay = 0;
    double sample_interval = 0.0005;
    // The record as the measures take it; it points into this one.
    record_input input() const;
};

// `channels` seismic traces numbered from 1, `samples` each, `pretrigger` of them before time 0;
// `seed` varies the noise from record to record.
synthetic_record clean_record(int channels = 24, int samples = 600, int pretrigger = 0,
                              unsigned seed = 1);

synthetic_trace& channel(synthetic_record& record, std::int32_t number);

// Faults planted in a trace: its samples times `factor` (rounded to counts), all zero, clipped
// at a fifth of its largest value, as an overdriven amplifier does (each of the three arrivals
// then reaches the limit).
void scale(synthetic_trace& trace, double factor);
void zero(synthetic_trace& trace);
void clip(synthetic_trace& trace);

}  // namespace trimbora::qc::testing
