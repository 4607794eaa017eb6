#include "qc/trace_passes.h"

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
using longs4 = std::int64_t __attribute__((vector_size(32)));
using floats4 = float __attribute__((vector_size(16)));

inline floats8 load8(const float* p) {
    floats8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline floats4 load4(const float* p) {
    floats4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline doubles4 low_half(floats8 v) {
    return __builtin_convertvector(__builtin_shufflevector(v, v, 0, 1, 2, 3), doubles4);
}

inline doubles4 high_half(floats8 v) {
    return __builtin_convertvector(__builtin_shufflevector(v, v, 4, 5, 6, 7), doubles4);
}

inline floats8 magnitude(floats8 v) {
    return reinterpret_cast<floats8>(reinterpret_cast<ints8>(v) & 0x7fffffff);
}

inline doubles4 magnitude(doubles4 v) {
    return reinterpret_cast<doubles4>(reinterpret_cast<longs4>(v) & 0x7fffffffffffffff);
}

inline double lanes_sum(doubles4 v) {
    return (v[0] + v[1]) + (v[2] + v[3]);
}

struct first_sums {
    double sum = 0;
    bool all_equal = true;
    float largest = 0;  // |sample|; a NaN never taken, as std::max(largest, |s|) does
};

// The sum, whether every sample equals `first`, and the largest magnitude.
TRIMBORA_CLONES_AVX2 first_sums first_pass(const float* x, std::size_t n, float first) {
    doubles4 low = {0, 0, 0, 0}, high = {0, 0, 0, 0};
    ints8 differ = {0, 0, 0, 0, 0, 0, 0, 0};
    floats8 largest = {0, 0, 0, 0, 0, 0, 0, 0};
    const floats8 firsts = floats8{} + first;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const floats8 v = load8(x + i);
        low += low_half(v);
        high += high_half(v);
        differ |= v != firsts;
        const floats8 a = magnitude(v);
        largest = largest < a ? a : largest;
    }
    first_sums out;
    out.sum = lanes_sum(low) + lanes_sum(high);
    bool equal = true;
    for (int j = 0; j < 8; ++j) {
        equal = equal && differ[j] == 0;
        out.largest = out.largest < largest[j] ? largest[j] : out.largest;
    }
    for (; i < n; ++i) {
        out.sum += x[i];
        equal = equal && x[i] == first;
        const float a = std::fabs(x[i]);
        out.largest = out.largest < a ? a : out.largest;
    }
    out.all_equal = equal;
    return out;
}

struct square_sums {
    double about_whole = 0;  // of (s - the trace's mean)^2
    double about_own = 0;    // of (s - this stretch's side's mean)^2
    double farthest = 0;     // the largest |s - the trace's mean|, a NaN never taken
    std::size_t at_largest = 0;
};

TRIMBORA_CLONES_AVX2 square_sums square_pass(const float* x, std::size_t n, double whole,
                                             double own, float largest) {
    doubles4 w0 = {0, 0, 0, 0}, w1 = {0, 0, 0, 0}, o0 = {0, 0, 0, 0}, o1 = {0, 0, 0, 0};
    ints8 at = {0, 0, 0, 0, 0, 0, 0, 0};
    doubles4 far0 = {0, 0, 0, 0}, far1 = {0, 0, 0, 0};
    const floats8 largests = floats8{} + largest;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const floats8 v = load8(x + i);
        const doubles4 a = low_half(v), b = high_half(v);
        const doubles4 wa = a - whole, wb = b - whole, oa = a - own, ob = b - own;
        w0 += wa * wa;
        w1 += wb * wb;
        o0 += oa * oa;
        o1 += ob * ob;
        const doubles4 fa = magnitude(wa), fb = magnitude(wb);
        far0 = far0 < fa ? fa : far0;
        far1 = far1 < fb ? fb : far1;
        at -= magnitude(v) == largests;  // a true lane is -1
    }
    square_sums out;
    out.about_whole = lanes_sum(w0) + lanes_sum(w1);
    out.about_own = lanes_sum(o0) + lanes_sum(o1);
    for (int j = 0; j < 8; ++j)
        out.at_largest += static_cast<std::size_t>(at[j]);
    for (int j = 0; j < 4; ++j) {
        out.farthest = out.farthest < far0[j] ? far0[j] : out.farthest;
        out.farthest = out.farthest < far1[j] ? far1[j] : out.farthest;
    }
    for (; i < n; ++i) {
        const double s = x[i];
        out.about_whole += (s - whole) * (s - whole);
        out.about_own += (s - own) * (s - own);
        const double far = std::fabs(s - whole);
        out.farthest = out.farthest < far ? far : out.farthest;
        out.at_largest += std::fabs(x[i]) == largest;
    }
    return out;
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
                          std::vector<double>& energies, std::vector<double>& farthest) {
    trace_stats stats;
    const float* x = trace.samples.data();
    const std::size_t n = trace.samples.size();
    stats.count = n;
    stats.before = samples_before_time_zero(trace);
    stats.first_energy = energies.size();
    if (n == 0) return stats;
    const std::size_t before = stats.before;
    const std::size_t after = n - before;

    const first_sums early = first_pass(x, before, x[0]);
    const first_sums late = first_pass(x + before, after, x[0]);
    stats.all_equal = early.all_equal && late.all_equal;
    const float largest = early.largest < late.largest ? late.largest : early.largest;
    stats.mean = (early.sum + late.sum) / static_cast<double>(n);
    const double mean_before = before > 0 ? early.sum / static_cast<double>(before) : 0;
    const double mean_after = after > 0 ? late.sum / static_cast<double>(after) : 0;

    // In stretches, each stretch's farthest sample from the mean kept: only a stretch whose
    // farthest passes the spike level can hold a spike.
    farthest.clear();
    double squares = 0;
    double squares_before = 0;
    double squares_after = 0;
    std::size_t at_largest = 0;
    for (std::size_t i = 0; i < n;) {
        // the before side's last stretch may be short: the after side's start at time 0
        const std::size_t side_end = i < before ? before : n;
        const std::size_t length = side_end - i < energy_stretch ? side_end - i : energy_stretch;
        const square_sums s =
            square_pass(x + i, length, stats.mean, i < before ? mean_before : mean_after, largest);
        farthest.push_back(s.farthest);
        squares += s.about_whole;
        at_largest += s.at_largest;
        if (i < before) {
            squares_before += s.about_own;
        } else {
            energies.push_back(s.about_whole);
            stats.energy_after += s.about_whole;
            squares_after += s.about_own;
        }
        i += length;
    }
    stats.rms = std::sqrt(squares / static_cast<double>(n));
    stats.rms_before = before > 0 ? std::sqrt(squares_before / static_cast<double>(before)) : 0;
    stats.rms_after = after > 0 ? std::sqrt(squares_after / static_cast<double>(after)) : 0;
    if (stats.all_equal) return stats;

    // Each counted run holds clipped_run_length samples of its own at the largest value: with
    // fewer such samples than the runs need, there is no run to look for.
    const bool counted = limits.clipped_runs > 0 && limits.clipped_run_length > 0;
    const double needed = static_cast<double>(limits.clipped_runs) * limits.clipped_run_length;
    if (!counted || static_cast<double>(at_largest) >= needed)
        stats.clipped = has_clip_runs(x, n, largest, limits);

    const double level = limits.spike_of_rms * stats.rms;
    for (std::size_t k = 0, i = 0; k < farthest.size() && !stats.spike; ++k) {
        const std::size_t side_end = i < before ? before : n;
        const std::size_t length = side_end - i < energy_stretch ? side_end - i : energy_stretch;
        if (farthest[k] > level)
            stats.spike =
                has_spike(x, n, i, i + length, stats.mean, limits.spike_of_adjacent, level);
        i += length;
    }
    return stats;
}

}  // namespace trimbora::qc::detail
