/*
 * Judges the seismic traces of one record, then the record as a whole. measure_record puts the
 * traces that are not auxiliary in receiver order, measures each alone, flags it against the
 * record's median and its nearest live traces, and derives the misfire and bad verdicts last. The
 * order, the stats and the result's traces run in parallel: position k means the same trace in all
 * three. Every dead flag must be set before the neighbour loop, which looks ahead at later traces
 * through live(). The scratch list is shared, so each step clears it before filling it.
 */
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

// Reorders the values it is given, so callers pass a copy they can lose. An empty list gives 0.
// For {4, 1, 3, 2} the middle is 2, the upper value 3 and the lower 2, which gives 2.5.
double median_of(std::vector<double>& values) {
    if (values.empty()) return 0;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle),
                     values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1) return upper;
    // nth_element leaves nothing greater than the upper value in front of it, so the largest there
    // is the other middle value.
    const double lower =
        *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2;
}

// The receiver order: by group x where the traces' positions differ, else by channel number.
void order_by_receiver(const record_input& record, std::vector<std::size_t>& order) {
    const auto& traces = record.traces;
    // On an empty order the lambda is never called, so front() is not reached.
    const bool positions_differ = std::any_of(order.begin(), order.end(), [&](std::size_t i) {
        return traces[i].group_x != traces[order.front()].group_x;
    });
    // Traces that share a group x fall back to channel number; stable, so equal channels keep the
    // order they have in the record.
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
            // Traces at one position give a step of 0, which would drag the median down: positions
            // 0, 5, 5, 10 leave the steps 5 and 5.
            if (step > 0) scratch.push_back(step);
        }
    }
    return scratch.empty() ? 0 : median_of(scratch);
}

// The trace after time 0 as the correlation reads it.
correlated_trace after_time_zero(const trace_input& input, const detail::trace_stats& stats,
                                 const std::vector<double>& energies) {
    // Rounded up, because the last stretch may be short: 130 samples after time 0 make stretches
    // of 64, 64 and 2, so 3 energies.
    const std::size_t stretches =
        (stats.count - stats.before + detail::energy_stretch - 1) / detail::energy_stretch;
    // The spans look into the record's shared energies list, so they may be made only once every
    // trace is measured and the list no longer grows.
    return {.samples = input.samples.subspan(stats.before),
            .mean = stats.mean,
            .energy = stats.energy_after,
            .stretch_energies =
                std::span<const double>(energies).subspan(stats.first_energy, stretches)};
}

}  // namespace

// The traces must come in receiver order, since a run of adjacent flags is counted along the list.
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
    // With the defaults, 48 traces give 0.05 * 48 = 2.4, rounded up to 3, which outweighs the
    // count of 2.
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

    std::vector<detail::trace_stats>& stats = buffers.stats;
    stats.clear();
    // Each trace's first_energy is an offset into this list, so it starts afresh with the record
    // and not with the trace.
    buffers.energies.clear();
    for (const std::size_t i : order)
        stats.push_back(
            detail::measure_trace(record.traces[i], limits, buffers.energies, buffers.stretches));
    // Answers are keyed by position in this record's order and would be wrong for the next one.
    buffers.answers.clear();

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
        // In a record of zeros the median is 0 and no RMS lies below it; all_equal still finds
        // those traces dead. A trace without samples also keeps all_equal true.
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
        // Walks outwards and steps over dead traces, so the nearest live one comes first: for k =
        // 5 with trace 4 dead it takes 3, then 2.
        for (std::size_t j = k, found = 0; j > 0 && found < 2;)
            if (live(--j)) nearby.push_back(j), ++found;
        // The right-hand neighbours start at this index, so nearby[left] is the nearest of them.
        const std::size_t left = nearby.size();
        for (std::size_t j = k + 1, found = 0; j < order.size() && found < 2; ++j)
            if (live(j)) nearby.push_back(j), ++found;
        if (!nearby.empty()) {
            scratch.clear();
            for (const std::size_t j : nearby)
                scratch.push_back(stats[j].rms);
            // Neighbours of RMS 90, 100, 110 and 120 give 105: with the defaults, weak is below
            // 10.5 and wild above 1050.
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
            // With fewer than two live neighbours there is no pair to compare with; only the
            // reversed rule, last in the loop, is skipped.
            continue;
        }
        const trace_input& input = record.traces[order[k]];
        const double lag_seconds =
            (spacing > 0 ? spacing : limits.assumed_receiver_spacing) / limits.reversed_velocity;
        // A spacing of 5 m at 200 m/s gives 0.025 s, which at a 0.002 s interval is 12.5, so 12
        // samples.
        const std::size_t max_lag =
            input.sample_interval > 0
                ? static_cast<std::size_t>(std::floor(lag_seconds / input.sample_interval))
                : 0;
        // The trace's correlation with one neighbour is most often positive: the others wait.
        // A pair is asked in receiver order (the sums at opposite lags are the same), once.
        const auto beyond = [&](std::size_t p, std::size_t q, peak_side side) {
            if (q < p) std::swap(p, q);
            // The lag window is part of the key because it comes from trace k's sample interval,
            // which may differ between the traces that ask about one pair.
            for (const correlation_answer& known : buffers.answers)
                if (known.first == p && known.second == q && known.max_lag == max_lag &&
                    known.side == side)
                    return known.beyond;
            const bool answer = correlation_peak_beyond(
                after_time_zero(record.traces[order[p]], stats[p], buffers.energies),
                after_time_zero(record.traces[order[q]], stats[q], buffers.energies), max_lag,
                limits.reversed_min_correlation, side, buffers.correlation);
            buffers.answers.push_back({p, q, max_lag, side, answer});
            return answer;
        };
        if (beyond(k, a, peak_side::negative) && beyond(k, b, peak_side::negative) &&
            beyond(a, b, peak_side::positive))
            trace.flags.set(trace_flag::reversed);
    }

    // Misfire: with time before the shot, too little more after it than before on the median
    // trace; in any case every seismic trace dead or weak.
    bool has_pretrigger = false;
    scratch.clear();
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (stats[k].before == 0 || stats[k].before >= stats[k].count || !live(k)) continue;
        has_pretrigger = true;
        // A silent pre-trigger window counts as an infinite ratio, which speaks against a misfire.
        scratch.push_back(stats[k].rms_before > 0 ? stats[k].rms_after / stats[k].rms_before
                                                  : HUGE_VAL);
    }
    // Without has_pretrigger the median of an empty list, 0, would pass for a misfire. Ratios of
    // 1.0, 1.02 and 1.3 have the median 1.02, below the default 1.1.
    if (has_pretrigger && median_of(scratch) < limits.misfire_after_of_before) {
        // The misfire says it of the record: every trace is as noisy before the shot as after.
        result.misfire = true;
        for (trace_result& trace : result.traces)
            trace.flags.clear(trace_flag::noisy_before_time_zero);
    }
    // all_of holds on an empty range, so a record with only auxiliary traces would otherwise be a
    // misfire.
    if (!result.traces.empty() &&
        std::all_of(result.traces.begin(), result.traces.end(), [](const trace_result& t) {
            return t.flags.has(trace_flag::dead) || t.flags.has(trace_flag::weak);
        }))
        result.misfire = true;
    result.bad = is_bad_record(result.traces, limits);
    return result;
}

}  // namespace trimbora::qc
