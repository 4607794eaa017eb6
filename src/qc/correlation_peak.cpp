#include "qc/correlation_peak.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/multiversion.h"
#include "qc/trace_passes.h"

namespace trimbora::qc {

// The vector helpers below are inlined into their callers: their ABI, which GCC warns of where
// AVX is not enabled, is never used.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace {

using floats8 = float __attribute__((vector_size(32)));
using doubles4 = double __attribute__((vector_size(32)));

// Samples a block: float products summed in eight lanes over a block stay far inside what the
// level of the rule can feel (a few parts in a million of the peak).
constexpr std::size_t block = 512;
// Lags a pass: eight running sums share each load of the first trace.
constexpr std::size_t lags_a_pass = 8;
// What float sums may be off by, as a share of the norm, with room to spare.
constexpr double rounding = 1e-4;

// The helpers take their vectors by reference: a 32-byte vector passed by value has an ABI of
// its own where AVX is not enabled, which clang refuses outright.
inline void load8(floats8& v, const float* p) {
    std::memcpy(&v, p, sizeof v);
}

inline double lanes_sum(const floats8& v) {
    const doubles4 low =
        __builtin_convertvector(__builtin_shufflevector(v, v, 0, 1, 2, 3), doubles4);
    const doubles4 high =
        __builtin_convertvector(__builtin_shufflevector(v, v, 4, 5, 6, 7), doubles4);
    const doubles4 both = low + high;
    return (both[0] + both[1]) + (both[2] + both[3]);
}

// sums[l] += the sum over i < length of x[i] * y[i + l], for l < passes x lags_a_pass; length a
// multiple of eight.
TRIMBORA_CLONES_AVX2 void add_block_sums(const float* x, std::size_t length, const float* y,
                                         std::size_t passes, double* sums) {
    for (std::size_t pass = 0; pass < passes; ++pass) {
        const float* shifted = y + pass * lags_a_pass;
        floats8 acc[lags_a_pass] = {};
        for (std::size_t i = 0; i < length; i += 8) {
            floats8 v;
            load8(v, x + i);
            for (std::size_t j = 0; j < lags_a_pass; ++j) {
                floats8 w;
                load8(w, shifted + i + j);
                acc[j] += v * w;
            }
        }
        for (std::size_t j = 0; j < lags_a_pass; ++j)
            sums[pass * lags_a_pass + j] += lanes_sum(acc[j]);
    }
}

// after[k]: the energy of stretches k and on.
void energies_from(std::span<const double> stretches, std::vector<double>& after) {
    after.assign(stretches.size() + 1, 0);
    for (std::size_t k = stretches.size(); k > 0; --k)
        after[k - 1] = after[k] + stretches[k - 1];
}

double energy_from(const std::vector<double>& after, std::size_t sample) {
    const std::size_t k = sample / detail::energy_stretch;
    return k < after.size() ? after[k] : 0;
}

}  // namespace

bool correlation_peak_beyond(const correlated_trace& x, const correlated_trace& y,
                             std::size_t max_lag, double level, peak_side side,
                             correlation_buffers& buffers) {
    const bool negative = side == peak_side::negative;
    const double norm = std::sqrt(x.energy * y.energy);
    if (!(norm > 0)) return negative ? 0 <= -level : 0 >= level;

    // Beyond the longer trace's length no sample overlaps: those sums are zero, never a peak.
    max_lag = std::min(max_lag, std::max(x.samples.size(), y.samples.size()));
    const std::size_t lags = 2 * max_lag + 1;
    const std::size_t passes = (lags + lags_a_pass - 1) / lags_a_pass;
    const std::size_t nx = x.samples.size();
    const std::size_t ny = y.samples.size();
    const std::size_t x_length = (nx + 7) / 8 * 8;
    // y's buffer at position p holds y[p - max_lag], zero outside y, as far as the last lag of the
    // last pass reaches from the last block.
    const std::size_t y_length = x_length + passes * lags_a_pass + 8;
    std::vector<float>& yb = buffers.y;
    yb.resize(y_length);
    std::size_t y_filled = 0;
    const auto fill_y = [&](std::size_t upto) {
        upto = std::min(upto, y_length);
        for (; y_filled < upto; ++y_filled) {
            const std::size_t p = y_filled;
            yb[p] = p >= max_lag && p - max_lag < ny
                        ? static_cast<float>(y.samples[p - max_lag] - y.mean)
                        : 0.0f;
        }
    };
    std::vector<float>& xb = buffers.x;
    xb.resize(block);
    std::vector<double>& sums = buffers.sums;
    sums.assign(passes * lags_a_pass, 0);
    energies_from(x.stretch_energies, buffers.x_after);
    energies_from(y.stretch_energies, buffers.y_after);

    for (std::size_t first = 0; first < x_length; first += block) {
        const std::size_t length = std::min(block, x_length - first);
        for (std::size_t i = 0; i < length; ++i)
            xb[i] = first + i < nx ? static_cast<float>(x.samples[first + i] - x.mean) : 0.0f;
        fill_y(first + length + passes * lags_a_pass + 8);
        add_block_sums(xb.data(), length, yb.data() + first, passes, sums.data());

        const std::size_t next = first + length;
        if (next >= x_length || !(level > 0)) continue;
        // What the samples from `next` on can still add at any lag, and so whether the peak can
        // still pass the level on the side asked.
        const double rest =
            std::sqrt(energy_from(buffers.x_after, next) *
                      energy_from(buffers.y_after, next > max_lag ? next - max_lag : 0));
        double low = HUGE_VAL, high = -HUGE_VAL;
        for (std::size_t l = 0; l < lags; ++l) {
            const double sum = negative ? sums[l] : -sums[l];
            low = std::min(low, sum);
            high = std::max(high, sum);
        }
        const double margin = rest + rounding * norm;
        low -= margin;   // the least any lag can end at, on the side asked
        high -= margin;  // the least the largest on the other side can end at
        // No lag can reach the level, or the other side's peak is sure to be the larger.
        if (low > -level * norm || (high > 0 && high > -low)) return false;
    }
    double peak = 0;
    for (std::size_t l = 0; l < lags; ++l)
        if (std::fabs(sums[l]) > std::fabs(peak)) peak = sums[l];
    const double value = peak / norm;
    return negative ? value <= -level : value >= level;
}

}  // namespace trimbora::qc
