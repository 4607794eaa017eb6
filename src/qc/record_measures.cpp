#include "qc/record_measures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

namespace trimbora::qc {

bool trace_flags::counts_for_bad_record() const {
    return has(trace_flag::dead) || has(trace_flag::weak) || has(trace_flag::wild) ||
           has(trace_flag::clipped);
}

namespace {

double median_of(std::vector<double>& values) {
    if (values.empty()) return 0;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle),
                     values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1) return upper;
    const double lower =
        *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2;
}

// RMS about its own mean.
double rms_about_mean(std::span<const float> samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (const float s : samples)
        sum += s;
    const double mean = sum / static_cast<double>(samples.size());
    double squares = 0;
    for (const float s : samples)
        squares += (s - mean) * (s - mean);
    return std::sqrt(squares / static_cast<double>(samples.size()));
}

std::size_t samples_before_time_zero(const trace_input& trace) {
    if (!(trace.delay < 0) || !(trace.sample_interval > 0)) return 0;
    const double count = std::round(-trace.delay / trace.sample_interval);
    return count >= static_cast<double>(trace.samples.size()) ? trace.samples.size()
                                                              : static_cast<std::size_t>(count);
}

// Mean, RMS, the flat runs at the largest value and the spikes, in a few passes; the
// mean-removed samples are left in `values` for the correlations.
detail::trace_stats measure_trace(const trace_input& trace, const thresholds& limits,
                                  std::vector<double>& values) {
    detail::trace_stats stats;
    const std::span<const float> x = trace.samples;
    stats.first = values.size();
    stats.count = x.size();
    stats.before = samples_before_time_zero(trace);
    if (x.empty()) return stats;

    double sum = 0;
    for (const float s : x) {
        sum += s;
        stats.all_equal = stats.all_equal && s == x[0];
    }
    const double mean = sum / static_cast<double>(x.size());
    double squares = 0;
    double largest = 0;
    for (const float s : x) {
        const double v = s - mean;
        values.push_back(v);
        squares += v * v;
        largest = std::max(largest, static_cast<double>(std::fabs(s)));
    }
    stats.rms = std::sqrt(squares / static_cast<double>(x.size()));
    stats.rms_before = rms_about_mean(x.first(stats.before));
    stats.rms_after = rms_about_mean(x.subspan(stats.before));
    for (std::size_t i = stats.before; i < x.size(); ++i) {
        const double v = values[stats.first + i];
        stats.energy_after += v * v;
    }
    if (stats.all_equal) return stats;

    // Runs of one value, at the largest absolute value, in counts as recorded.
    int runs = 0;
    int length = 0;
    float previous = 0;
    for (const float s : x) {
        length = std::fabs(s) == largest && (length == 0 || s == previous) ? length + 1
                 : std::fabs(s) == largest                                 ? 1
                                                                           : 0;
        previous = s;
        runs += length == limits.clipped_run_length;
    }
    stats.clipped = runs >= limits.clipped_runs;

    const double* v = values.data() + stats.first;
    const double spike_level = limits.spike_of_rms * stats.rms;
    for (std::size_t i = 1; i + 1 < x.size() && !stats.spike; ++i) {
        const double a = std::fabs(v[i]);
        stats.spike = a > spike_level && a > limits.spike_of_adjacent * std::fabs(v[i - 1]) &&
                      a > limits.spike_of_adjacent * std::fabs(v[i + 1]);
    }
    return stats;
}

// The receiver order: by group x where the traces' positions differ, else by channel number.
void order_by_receiver(const record_input& record, std::vector<std::size_t>& order) {
    const auto& traces = record.traces;
    const bool positions_differ = std::any_of(order.begin(), order.end(), [&](std::size_t i) {
        return traces[i].group_x != traces[order.front()].group_x;
    });
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (positions_differ && traces[a].group_x != traces[b].group_x)
            return traces[a].group_x < traces[b].group_x;
        return traces[a].channel < traces[b].channel;
    });
}

// The receiver spacing: the record's own where given, else the median step of group x.
double receiver_spacing(const record_input& record, const std::vector<std::size_t>& order,
                        std::vector<double>& scratch) {
    scratch.clear();
    for (std::size_t k = 0; k < order.size(); ++k) {
        const trace_input& trace = record.traces[order[k]];
        if (trace.receiver_spacing > 0) return trace.receiver_spacing;
        if (k > 0) {
            const double step = std::fabs(trace.group_x - record.traces[order[k - 1]].group_x);
            if (step > 0) scratch.push_back(step);
        }
    }
    return scratch.empty() ? 0 : median_of(scratch);
}

// The normalised cross-correlation of two traces after time 0 with the largest magnitude
// within +-max_lag samples.
double correlation_peak(const detail::trace_stats& a, const detail::trace_stats& b,
                        const double* values, std::size_t max_lag) {
    const double* x = values + a.first + a.before;
    const double* y = values + b.first + b.before;
    const std::size_t nx = a.count - a.before;
    const std::size_t ny = b.count - b.before;
    const double norm = std::sqrt(a.energy_after * b.energy_after);
    if (!(norm > 0)) return 0;
    double peak = 0;
    const auto lags = static_cast<std::ptrdiff_t>(max_lag);
    const auto sx = static_cast<std::ptrdiff_t>(nx);
    const auto sy = static_cast<std::ptrdiff_t>(ny);
    for (std::ptrdiff_t lag = -lags; lag <= lags; ++lag) {
        // the sum of x[i] * y[i + lag] over the samples both hold
        const std::ptrdiff_t begin = std::max<std::ptrdiff_t>(0, -lag);
        const std::ptrdiff_t end = std::min(sx, sy - lag);
        // Four running sums, so the products overlap rather than wait on one another.
        double sums[4] = {0, 0, 0, 0};
        std::ptrdiff_t i = begin;
        for (; i + 4 <= end; i += 4)
            for (int j = 0; j < 4; ++j)
                sums[j] += x[i + j] * y[i + j + lag];
        for (; i < end; ++i)
            sums[0] += x[i] * y[i + lag];
        const double sum = (sums[0] + sums[1]) + (sums[2] + sums[3]);
        if (std::fabs(sum) > std::fabs(peak)) peak = sum;
    }
    return peak / norm;
}

}  // namespace

bool is_bad_record(const std::vector<trace_result>& traces, const thresholds& limits) {
    std::size_t flagged = 0;
    int adjacent = 0;
    bool adjacent_run = false;
    for (const trace_result& trace : traces) {
        const bool counts = trace.flags.counts_for_bad_record();
        flagged += counts;
        adjacent = counts ? adjacent + 1 : 0;
        adjacent_run = adjacent_run || adjacent >= limits.bad_record_adjacent;
    }
    const double share = std::ceil(limits.bad_record_fraction * static_cast<double>(traces.size()));
    const double needed = std::max(static_cast<double>(limits.bad_record_traces), share);
    return adjacent_run || (flagged > 0 && static_cast<double>(flagged) >= needed);
}

record_result measure_record(const record_input& record, const thresholds& limits,
                             workspace& buffers) {
    record_result result;
    std::vector<std::size_t>& order = buffers.order;
    order.clear();
    for (std::size_t i = 0; i < record.traces.size(); ++i)
        if (!is_auxiliary(record.traces[i])) order.push_back(i);
    order_by_receiver(record, order);

    std::vector<double>& values = buffers.values;
    values.clear();
    std::vector<detail::trace_stats>& stats = buffers.stats;
    stats.clear();
    for (const std::size_t i : order)
        stats.push_back(measure_trace(record.traces[i], limits, values));

    std::vector<double>& scratch = buffers.scratch;
    scratch.clear();
    for (const detail::trace_stats& s : stats)
        scratch.push_back(s.rms);
    const double record_median = median_of(scratch);

    result.traces.resize(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        trace_result& trace = result.traces[k];
        trace.index = order[k];
        trace.channel = record.traces[order[k]].channel;
        trace.rms = stats[k].rms;
        trace.rms_before = stats[k].rms_before;
        trace.rms_after = stats[k].rms_after;
        if (stats[k].all_equal || stats[k].rms < limits.dead_of_record_median * record_median)
            trace.flags.set(trace_flag::dead);
    }
    const auto live = [&](std::size_t k) { return !result.traces[k].flags.has(trace_flag::dead); };

    // Neighbours: the two live seismic traces on each side in receiver order.
    std::vector<std::size_t>& nearby = buffers.neighbours;
    const double spacing = receiver_spacing(record, order, scratch);
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (!live(k)) continue;
        trace_result& trace = result.traces[k];
        const detail::trace_stats& own = stats[k];
        nearby.clear();
        for (std::size_t j = k, found = 0; j > 0 && found < 2;)
            if (live(--j)) nearby.push_back(j), ++found;
        const std::size_t left = nearby.size();
        for (std::size_t j = k + 1, found = 0; j < order.size() && found < 2; ++j)
            if (live(j)) nearby.push_back(j), ++found;
        if (!nearby.empty()) {
            scratch.clear();
            for (const std::size_t j : nearby)
                scratch.push_back(stats[j].rms);
            const double around = median_of(scratch);
            if (own.rms < limits.weak_of_neighbours * around) trace.flags.set(trace_flag::weak);
            if (own.rms > limits.wild_of_neighbours * around) trace.flags.set(trace_flag::wild);
        }
        if (own.clipped) trace.flags.set(trace_flag::clipped);
        if (own.spike) trace.flags.set(trace_flag::spike);
        // A weak trace holds as much before as after: its weakness is the fault to name.
        if (own.before > 0 && !trace.flags.has(trace_flag::weak) &&
            own.rms_before > limits.noisy_before_of_after * own.rms_after)
            trace.flags.set(trace_flag::noisy_before_time_zero);

        // Reversed against the nearest live trace on each side, or at an end of the spread the
        // two nearest on its one side.
        std::size_t a = 0, b = 0;
        if (left > 0 && nearby.size() > left) {
            a = nearby[0], b = nearby[left];
        } else if (nearby.size() >= 2) {
            a = nearby[0], b = nearby[1];
        } else {
            continue;
        }
        const trace_input& input = record.traces[order[k]];
        const double lag_seconds =
            (spacing > 0 ? spacing : limits.assumed_receiver_spacing) / limits.reversed_velocity;
        const std::size_t max_lag =
            input.sample_interval > 0
                ? static_cast<std::size_t>(std::floor(lag_seconds / input.sample_interval))
                : 0;
        // The trace's correlation with one neighbour is most often positive: the others wait.
        const auto peak = [&](std::size_t p, std::size_t q) {
            return correlation_peak(stats[p], stats[q], values.data(), max_lag);
        };
        const double least = limits.reversed_min_correlation;
        if (peak(k, a) <= -least && peak(k, b) <= -least && peak(a, b) >= least)
            trace.flags.set(trace_flag::reversed);
    }

    // Misfire: with time before the shot, too little more after it than before on the median
    // trace; in any case every seismic trace dead or weak.
    bool has_pretrigger = false;
    scratch.clear();
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (stats[k].before == 0 || stats[k].before >= stats[k].count || !live(k)) continue;
        has_pretrigger = true;
        scratch.push_back(stats[k].rms_before > 0 ? stats[k].rms_after / stats[k].rms_before
                                                  : HUGE_VAL);
    }
    if (has_pretrigger && median_of(scratch) < limits.misfire_after_of_before) {
        // The misfire says it of the record: every trace is as noisy before the shot as after.
        result.misfire = true;
        for (trace_result& trace : result.traces)
            trace.flags.clear(trace_flag::noisy_before_time_zero);
    }
    if (!result.traces.empty() &&
        std::all_of(result.traces.begin(), result.traces.end(), [](const trace_result& t) {
            return t.flags.has(trace_flag::dead) || t.flags.has(trace_flag::weak);
        }))
        result.misfire = true;
    result.bad = is_bad_record(result.traces, limits);
    return result;
}

}  // namespace trimbora::qc
