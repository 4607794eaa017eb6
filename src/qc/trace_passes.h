#pragma once

#include <cstddef>
#include <vector>

#include "qc/record_input.h"
#include "qc/thresholds.h"

// The measures of one trace taken in a few vectorised passes over its counts: mean, RMS either
// side of time 0, the samples' energies after time 0 in short stretches (what bounds the
// correlations), whether every sample is equal, the clip runs and the spikes.
namespace trimbora::qc::detail {

// The energies after time 0 are summed over stretches of this many samples.
inline constexpr std::size_t energy_stretch = 64;

// What one pass gives of a stretch: its sum, its squares about its own mean (summed about its
// first sample, close to the rest, so that they lose nothing), its lowest and highest sample (a
// NaN never taken) and whether it holds a NaN.
struct stretch_sums {
    double sum = 0;
    double squares = 0;
    std::size_t count = 0;
    float lowest = 0, highest = 0;
    bool ordered = false;    // holds a sample that is not a NaN
    bool unordered = false;  // holds a NaN
};

struct trace_stats {
    std::size_t count = 0;
    std::size_t before = 0;  // samples before time 0
    double mean = 0;
    double rms = 0;
    double rms_before = 0;
    double rms_after = 0;
    double energy_after = 0;  // of the mean-removed samples after time 0
    // its stretches' energies in the workspace's list, one per energy_stretch samples after time 0
    std::size_t first_energy = 0;
    bool all_equal = true;
    bool clipped = false;
    bool spike = false;
};

// `energies` gains the trace's stretch energies after time 0; `stretches` is the trace's own
// scratch.
trace_stats measure_trace(const trace_input& trace, const thresholds& limits,
                          std::vector<double>& energies, std::vector<stretch_sums>& stretches);

}  // namespace trimbora::qc::detail
