#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "qc/correlation_peak.h"
#include "qc/record_input.h"
#include "qc/thresholds.h"
#include "qc/trace_passes.h"

// The per-record QC measures: what each seismic trace of one record shows, and the record's
// verdict. Typed results only; nothing here prints.
namespace trimbora::qc {

enum class trace_flag : std::uint8_t {
    dead,
    weak,
    wild,
    clipped,
    spike,
    reversed,
    noisy_before_time_zero,
};
inline constexpr std::size_t trace_flag_count = 7;

// A set of trace flags.
struct trace_flags {
    std::uint8_t bits = 0;
    bool has(trace_flag f) const { return bits & (1u << static_cast<unsigned>(f)); }
    void set(trace_flag f) { bits |= static_cast<std::uint8_t>(1u << static_cast<unsigned>(f)); }
    void clear(trace_flag f) {
        bits &= static_cast<std::uint8_t>(~(1u << static_cast<unsigned>(f)));
    }
    bool any() const { return bits != 0; }
    // dead, weak, wild or clipped: the flags a bad record counts
    bool counts_for_bad_record() const;
    friend bool operator==(trace_flags, trace_flags) = default;
};

struct trace_result {
    std::size_t index = 0;  // in the record's traces
    std::int32_t channel = 0;
    double rms = 0;                        // after removing the mean
    double rms_before = 0, rms_after = 0;  // about their own means, either side of time 0
    trace_flags flags;
};

struct record_result {
    std::vector<trace_result> traces;  // the seismic traces, in receiver order
    bool misfire = false;
    bool bad = false;
};

// One question the reversed rule asked of a pair of traces (in receiver order, first < second)
// and its answer, kept so that no pair is correlated twice for it.
struct correlation_answer {
    std::size_t first = 0, second = 0;
    std::size_t max_lag = 0;
    peak_side side = peak_side::negative;
    bool beyond = false;
};

// Buffers reused from record to record, so that measuring allocates nothing once warm.
struct workspace {
    std::vector<std::size_t> order;
    std::vector<std::size_t> neighbours;
    std::vector<double> scratch;
    std::vector<detail::trace_stats> stats;
    std::vector<double> energies;                 // every trace's stretch energies after time 0
    std::vector<detail::stretch_sums> stretches;  // one trace's at a time
    std::vector<correlation_answer> answers;
    correlation_buffers correlation;
};

record_result measure_record(const record_input& record, const thresholds& limits,
                             workspace& buffers);

// Whether the flags of the record's seismic traces make it a bad record (its misfire aside).
bool is_bad_record(const std::vector<trace_result>& traces, const thresholds& limits);

}  // namespace trimbora::qc
