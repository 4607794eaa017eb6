/*
 * Builds repeatable shot records in whole counts and alters single traces to plant faults. A test
 * makes a clean record, fetches traces by channel number, changes them in place and then converts
 * the record for the measures. The converted form points into the record, which must outlive it.
 */
#include "synthetic_records.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace trimbora::qc::testing {

record_input synthetic_record::input() const {
    record_input record;
    for (const synthetic_trace& t : traces) {
        trace_input trace;
        trace.samples = t.samples;
        trace.channel = t.channel;
        trace.group_x = t.group_x;
        trace.trace_id = t.trace_id;
        trace.trace_type = t.trace_type;
        trace.delay = delay;
        trace.sample_interval = sample_interval;
        record.traces.push_back(trace);
    }
    return record;
}

synthetic_record clean_record(int channels, int samples, int pretrigger, unsigned seed) {
    synthetic_record record;
    record.delay = -pretrigger * record.sample_interval;
    std::uint32_t state = seed * 2654435761u + 12345u;
    // Unsigned wrap-around is part of the sequence. The top 24 bits of the state give a fraction
    // below 1, hence noise from -10 to just under 10 counts. The state runs on from trace to
    // trace, so their noise differs.
    const auto noise = [&] {
        state = state * 1664525u + 1013904223u;
        return (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 20;
    };
    constexpr double pi = 3.14159265358979323846;
    for (int c = 1; c <= channels; ++c) {
        synthetic_trace trace;
        trace.channel = c;
        trace.group_x = 2.0 * c;
        // Channel 24, at 48 m, gets 0.082 s, or sample 164 without pretrigger. Its last echo peaks
        // at sample 404, so much shorter records would lose it.
        const double arrival = 0.05 + trace.group_x / 1500;  // seconds after the shot
        const double gain = 1 + 0.3 * std::sin(c);           // receivers couple unevenly
        for (int i = 0; i < samples; ++i) {
            const double t = (i - pretrigger) * record.sample_interval - arrival;
            double wave = 0;
            for (int echo = 0; echo < 3; ++echo) {  // a first arrival and two later ones
                const double a = pi * 40 * (t - echo * 0.06);
                wave += (1 - 2 * a * a) * std::exp(-a * a) * 1000 / (1 + echo);
            }
            trace.samples.push_back(static_cast<float>(std::round(gain * wave + noise())));
        }
        record.traces.push_back(std::move(trace));
    }
    return record;
}

// Throws on an unknown number, so a mistyped channel fails the test. Adding traces may invalidate
// the reference.
synthetic_trace& channel(synthetic_record& record, std::int32_t number) {
    for (synthetic_trace& t : record.traces)
        if (t.channel == number) return t;
    throw std::out_of_range("no channel " + std::to_string(number));
}

void scale(synthetic_trace& trace, double factor) {
    for (float& s : trace.samples)
        s = static_cast<float>(std::round(s * factor));
}

void zero(synthetic_trace& trace) {
    std::fill(trace.samples.begin(), trace.samples.end(), 0.0f);
}

void clip(synthetic_trace& trace) {
    float largest = 0;
    for (const float s : trace.samples)
        largest = std::max(largest, std::fabs(s));
    // A peak of 1000 gives a limit of 200, still below the third arrival's 333.
    const float limit = std::round(largest / 5);
    for (float& s : trace.samples)
        s = std::clamp(s, -limit, limit);
}

}  // namespace trimbora::qc::testing
