#pragma once

#include <cstddef>
#include <span>
#include <vector>

// Whether the peak of two traces' normalised cross-correlation within a lag window passes a
// level: the reversed rule's question. The sums go block by block; Cauchy-Schwarz bounds what the
// blocks not yet summed can add at any lag, so the answer is often known long before the last
// block, and is then the one the whole sum gives.
namespace trimbora::qc {

// A trace after time 0 as the correlation reads it.
struct correlated_trace {
    std::span<const float> samples;  // counts after time 0
    double mean = 0;                 // removed from every sample (the whole trace's)
    double energy = 0;               // of the mean-removed samples
    // the energies of its consecutive stretches of detail::energy_stretch samples
    std::span<const double> stretch_energies;
};

enum class peak_side { negative, positive };

struct correlation_buffers {
    std::vector<float> x;  // a block of the first trace, mean removed
    std::vector<float> y;  // the second trace, mean removed, with the lag window's zeros
    std::vector<double> sums;
    std::vector<double> x_after, y_after;  // energies from each stretch on
};

// With `side` negative, whether the peak (the sum of largest magnitude within +-max_lag samples,
// the first such in lag order) divided by sqrt(energy x energy) is at most -level; positive, at
// least level. The sum at lag l is that of x[i] * y[i + l] over the samples both hold.
bool correlation_peak_beyond(const correlated_trace& x, const correlated_trace& y,
                             std::size_t max_lag, double level, peak_side side,
                             correlation_buffers& buffers);

}  // namespace trimbora::qc
