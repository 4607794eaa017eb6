#include "look/gain.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace trimbora::look {
namespace {

constexpr std::size_t counted_from = std::size_t{1} << 18;

void add_magnitudes(const std::vector<float>& values, std::vector<float>& into) {
    for (float v : values)
        if (std::isfinite(v)) into.push_back(std::fabs(v));
}

// The index of the count in `counts` where the running total passes `at`; `at` becomes the rank
// within that count.
std::size_t bucket_holding(const std::vector<std::size_t>& counts, std::size_t& at) {
    std::size_t bucket = 0;
    while (at >= counts[bucket])
        at -= counts[bucket++];
    return bucket;
}

// The value of rank `at` (from 0) in sorted order. Finite magnitudes sort as their bit patterns
// do, so among many the value is found by its upper 16 bits, then its lower 16 among those
// sharing them: two counting passes, a few times faster than std::nth_element on a record's
// million samples, and slower on a trace's thousands.
float value_of_rank(std::vector<float>& magnitudes, std::size_t at) {
    if (magnitudes.size() < counted_from) {
        std::nth_element(magnitudes.begin(), magnitudes.begin() + at, magnitudes.end());
        return magnitudes[at];
    }
    std::vector<std::size_t> counts(std::size_t{1} << 16, 0);
    for (float v : magnitudes)
        ++counts[std::bit_cast<std::uint32_t>(v) >> 16];
    const auto upper = static_cast<std::uint32_t>(bucket_holding(counts, at));
    std::fill(counts.begin(), counts.end(), 0);
    for (float v : magnitudes)
        if (const auto bits = std::bit_cast<std::uint32_t>(v); bits >> 16 == upper)
            ++counts[bits & 0xFFFF];
    const auto lower = static_cast<std::uint32_t>(bucket_holding(counts, at));
    return std::bit_cast<float>(upper << 16 | lower);
}

float level_of(std::vector<float>& magnitudes, double percentile) {
    if (magnitudes.empty()) return 0;
    const double p = std::clamp(percentile, 0.0, 100.0);
    // Nearest rank: the smallest value with at least p percent of the values at or below it.
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * magnitudes.size()));
    const std::size_t at = rank == 0 ? 0 : std::min(rank, magnitudes.size()) - 1;
    const float level = value_of_rank(magnitudes, at);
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
    for (std::size_t i = 0; i < r.traces.size(); ++i)
        if (!is_dead(r.traces[i])) levels[i] = level;
    return levels;
}

}  // namespace trimbora::look
