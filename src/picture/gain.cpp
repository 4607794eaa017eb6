/*
 * Turns sample values into the amplitude drawn at full deflection. Both gain modes gather finite
 * magnitudes and pick one by rank; they differ in whether each live trace is ranked alone or all
 * are pooled first.
 */
#include "picture/gain.h"

#include <algorithm>
#include <cmath>

namespace trimbora::look {
namespace {

void add_magnitudes(const std::vector<float>& values, std::vector<float>& into) {
    // NaN has no place in an ordering, so it must be gone before nth_element runs.
    for (float v : values)
        if (std::isfinite(v)) into.push_back(std::fabs(v));
}

float level_of(std::vector<float>& magnitudes, double percentile) {
    if (magnitudes.empty()) return 0;
    const double p = std::clamp(percentile, 0.0, 100.0);
    // Nearest rank: the smallest value with at least p percent of the values at or below it.
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * magnitudes.size()));
    // The rank counts from 1: ten magnitudes at 99 percent give ceil(9.9) = 10, so index 9.
    // Percentile 0 gives rank 0, which would wrap below zero without the test.
    const std::size_t at = rank == 0 ? 0 : std::min(rank, magnitudes.size()) - 1;
    std::nth_element(magnitudes.begin(), magnitudes.begin() + at, magnitudes.end());
    const float level = magnitudes[at];
    return level > 0 ? level : *std::max_element(magnitudes.begin(), magnitudes.end());
}

}  // namespace

float clip_level(const std::vector<float>& values, double percentile) {
    std::vector<float> magnitudes;
    add_magnitudes(values, magnitudes);
    return level_of(magnitudes, percentile);
}

std::vector<float> clip_levels(const record& r, gain_mode mode, double percentile) {
    std::vector<float> levels(r.traces.size(), 0);
    if (mode == gain_mode::trace) {
        for (std::size_t i = 0; i < r.traces.size(); ++i)
            if (!is_dead(r.traces[i])) levels[i] = clip_level(r.traces[i].samples, percentile);
        return levels;
    }
    std::size_t samples = 0;
    for (const trace& t : r.traces)
        samples += t.samples.size();
    std::vector<float> magnitudes;
    magnitudes.reserve(samples);
    for (const trace& t : r.traces)
        if (!is_dead(t)) add_magnitudes(t.samples, magnitudes);
    const float level = level_of(magnitudes, percentile);
    // Dead traces keep the 0 they were initialised with.
    for (std::size_t i = 0; i < r.traces.size(); ++i)
        if (!is_dead(r.traces[i])) levels[i] = level;
    return levels;
}

}  // namespace trimbora::look
