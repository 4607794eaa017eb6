#include "qc/trace_passes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/multiversion.h"

namespace trimbora::qc::detail {

// The vector helpers below are inlined into their callers: their ABI, which GCC warns of where
// AVX is not enabled, is never used.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace {

// Eight floats, or four doubles, a step: the passes' lanes, each with sums of its own so that
// the compiler keeps them in vector registers (the order of the additions is ours, not left to
// a fast-math licence).
using floats8 = float __attribute__((vector_size(32)));
using ints8 = std::int32_t __attribute__((vector_size(32)));
using doubles4 = double __attribute__((vector_size(32)));

// The helpers take and give their vectors by reference: a 32-byte vector passed by value has an
// ABI of its own where AVX is not enabled, which clang refuses outright.
inline void load8(floats8& v, const float* p) {
    std::memcpy(&v, p, sizeof v);
}

inline void halves(const floats8& v, doubles4& low, doubles4& high) {
    low = __builtin_convertvector(__builtin_shufflevector(v, v, 0, 1, 2, 3), doubles4);
    high = __builtin_convertvector(__builtin_shufflevector(v, v, 4, 5, 6, 7), doubles4);
}

inline double lanes_sum(const doubles4& v) {
    return (v[0] + v[1]) + (v[2] + v[3]);
}

TRIMBORA_CLONES_AVX2 void stretch_pass(const float* x, std::size_t n, std::size_t before,
                                       std::vector<stretch_sums>& out) {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    for (std::size_t first = 0; first < n;) {
        const std::size_t side_end = first < before ? before : n;
        const std::size_t count =
            side_end - first < energy_stretch ? side_end - first : energy_stretch;
        const float* p = x + first;
        const double shift = p[0];
        doubles4 s0 = {0, 0, 0, 0}, s1 = {0, 0, 0, 0}, q0 = {0, 0, 0, 0}, q1 = {0, 0, 0, 0};
        floats8 lowest = floats8{} + infinity, highest = floats8{} - infinity;
        ints8 unordered = {0, 0, 0, 0, 0, 0, 0, 0};
        std::size_t i = 0;
        for (; i + 8 <= count; i += 8) {
            floats8 v;
            load8(v, p + i);
            doubles4 a, b;
            halves(v, a, b);
            a -= shift;
            b -= shift;
            s0 += a;
            s1 += b;
            q0 += a * a;
            q1 += b * b;
            lowest = v < lowest ? v : lowest;
            highest = highest < v ? v : highest;
            unordered |= v != v;
        }
        double sum = lanes_sum(s0) + lanes_sum(s1);
        double squares = lanes_sum(q0) + lanes_sum(q1);
        stretch_sums r;
        float low = infinity, high = -infinity;
        bool nan = false;
        for (int j = 0; j < 8; ++j) {
            low = lowest[j] < low ? lowest[j] : low;
            high = high < highest[j] ? highest[j] : high;
            nan = nan || unordered[j] != 0;
        }
        for (; i < count; ++i) {
            const double d = p[i] - shift;
            sum += d;
            squares += d * d;
            low = p[i] < low ? p[i] : low;
            high = high < p[i] ? p[i] : high;
            nan = nan || p[i] != p[i];
        }
        const double n_here = static_cast<double>(count);
        r.sum = shift * n_here + sum;
        const double spread = squares - sum * sum / n_here;
        r.squares = spread > 0 ? spread : 0;
        r.count = count;
        r.lowest = low;
        r.highest = high;
        r.ordered = low <= high;
        r.unordered = nan;
        out.push_back(r);
        first += count;
    }
}

// Whether a sample in [first, end) of the n is a spike: |v[i]| (v the mean-removed samples)
// above the level and above `adjacent` times both |v[i - 1]| and |v[i + 1]|.
bool has_spike(const float* x, std::size_t n, std::size_t first, std::size_t end, double mean,
               double adjacent, double level) {
    for (std::size_t i = first < 1 ? 1 : first; i < end && i + 1 < n; ++i) {
        const double here = std::fabs(x[i] - mean);
        if (here > level && here > adjacent * std::fabs(x[i - 1] - mean) &&
            here > adjacent * std::fabs(x[i + 1] - mean))
            return true;
    }
    return false;
}

// Runs of one value at the largest absolute value, in counts as recorded.
bool has_clip_runs(const float* x, std::size_t n, double largest, const thresholds& limits) {
    int runs = 0;
    int length = 0;
    float previous = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float s = x[i];
        length = std::fabs(s) == largest && (length == 0 || s == previous) ? length + 1
                 : std::fabs(s) == largest                                 ? 1
                                                                           : 0;
        previous = s;
        runs += length == limits.clipped_run_length;
    }
    return runs >= limits.clipped_runs;
}

std::size_t samples_before_time_zero(const trace_input& trace) {
    if (!(trace.delay < 0) || !(trace.sample_interval > 0)) return 0;
    const double count = std::round(-trace.delay / trace.sample_interval);
    return count >= static_cast<double>(trace.samples.size()) ? trace.samples.size()
                                                              : static_cast<std::size_t>(count);
}

}  // namespace

trace_stats measure_trace(const trace_input& trace, const thresholds& limits,
                          std::vector<double>& energies, std::vector<stretch_sums>& stretches) {
    trace_stats stats;
    const float* x = trace.samples.data();
    const std::size_t n = trace.samples.size();
    stats.count = n;
    stats.before = samples_before_time_zero(trace);
    stats.first_energy = energies.size();
    if (n == 0) return stats;
    const std::size_t before = stats.before;
    const std::size_t after = n - before;

    // One pass in stretches, which then add up as parts of a variance do.
    stretches.clear();
    stretch_pass(x, n, before, stretches);
    double sum_before = 0, sum_after = 0;
    float largest = 0;
    for (std::size_t k = 0, i = 0; k < stretches.size(); i += stretches[k++].count) {
        const stretch_sums& s = stretches[k];
        (i < before ? sum_before : sum_after) += s.sum;
        stats.all_equal = stats.all_equal && !s.unordered && s.lowest == x[0] && s.highest == x[0];
        const float far = !s.ordered                                   ? 0
                          : std::fabs(s.lowest) < std::fabs(s.highest) ? std::fabs(s.highest)
                                                                       : std::fabs(s.lowest);
        largest = largest < far ? far : largest;
    }
    stats.mean = (sum_before + sum_after) / static_cast<double>(n);
    const double mean_before = before > 0 ? sum_before / static_cast<double>(before) : 0;
    const double mean_after = after > 0 ? sum_after / static_cast<double>(after) : 0;
    double squares = 0, squares_before = 0, squares_after = 0;
    for (std::size_t k = 0, i = 0; k < stretches.size(); i += stretches[k++].count) {
        const stretch_sums& s = stretches[k];
        const double count = static_cast<double>(s.count);
        const double own_mean = s.sum / count;
        const double whole = s.squares + count * (own_mean - stats.mean) * (own_mean - stats.mean);
        squares += whole;
        if (i < before) {
            squares_before +=
                s.squares + count * (own_mean - mean_before) * (own_mean - mean_before);
        } else {
            squares_after += s.squares + count * (own_mean - mean_after) * (own_mean - mean_after);
            energies.push_back(whole);
            stats.energy_after += whole;
        }
    }
    stats.rms = std::sqrt(squares / static_cast<double>(n));
    stats.rms_before = before > 0 ? std::sqrt(squares_before / static_cast<double>(before)) : 0;
    stats.rms_after = after > 0 ? std::sqrt(squares_after / static_cast<double>(after)) : 0;
    if (stats.all_equal) return stats;

    // Each counted run holds clipped_run_length samples of its own at the largest value: with
    // fewer such samples than the runs need, there is no run to look for. They lie in the
    // stretches that reach the largest.
    std::size_t at_largest = 0;
    for (std::size_t k = 0, i = 0; k < stretches.size(); i += stretches[k++].count) {
        const stretch_sums& s = stretches[k];
        if (s.ordered && (std::fabs(s.lowest) == largest || std::fabs(s.highest) == largest))
            for (std::size_t j = i; j < i + s.count; ++j)
                at_largest += std::fabs(x[j]) == largest;
    }
    const bool counted = limits.clipped_runs > 0 && limits.clipped_run_length > 0;
    const double needed = static_cast<double>(limits.clipped_runs) * limits.clipped_run_length;
    if (!counted || static_cast<double>(at_largest) >= needed)
        stats.clipped = has_clip_runs(x, n, largest, limits);

    // Only a stretch whose farthest sample from the mean passes the spike level can hold a spike.
    const double level = limits.spike_of_rms * stats.rms;
    for (std::size_t k = 0, i = 0; k < stretches.size() && !stats.spike;
         i += stretches[k++].count) {
        const stretch_sums& s = stretches[k];
        if (!s.ordered) continue;
        const double farthest = std::max(s.highest - stats.mean, stats.mean - s.lowest);
        if (farthest > level)
            stats.spike =
                has_spike(x, n, i, i + s.count, stats.mean, limits.spike_of_adjacent, level);
    }
    return stats;
}

}  // namespace trimbora::qc::detail
