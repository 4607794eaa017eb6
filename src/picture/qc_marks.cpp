/*
 * Turns the QC results of one record into what its picture shows: a colour mark for each trace and
 * the rows of a legend. Both go through the flags in one shared order, but trace_marks stops at
 * the first flag a trace has, while qc_legend names the trace under each flag it has. Both also
 * count a trace that is_dead as dead whatever QC found, so that colours and legend agree. Results
 * refer to the record's traces by index, and each index is checked against the record before use.
 */
#include "picture/qc_marks.h"

#include <algorithm>
#include <cstdio>

#include "picture/read_records.h"
#include "words/qc_lines.h"

namespace trimbora::look {
namespace {

// Up to 16 channels are named in full; a longer list stops after 12. So 17 channels give 12
// numbers "and 5 more", and the remainder is never a trifling one or two.
std::string channel_list(const std::vector<std::int32_t>& channels) {
    std::string list = channels.size() == 1 ? "channel " : "channels ";
    const std::size_t shown = channels.size() <= 16 ? channels.size() : 12;
    for (std::size_t i = 0; i < shown; ++i)
        list += (i ? ", " : "") + std::to_string(channels[i]);
    if (shown < channels.size())
        list += " and " + std::to_string(channels.size() - shown) + " more";
    return list;
}

// Channel and flag must both match: a channel listed as weak all along the line still counts as a
// single case for its spikes.
bool is_line_fault(const std::vector<qc::line_fault>& faults, std::int32_t channel,
                   qc::trace_flag flag) {
    return std::find(faults.begin(), faults.end(), qc::line_fault{channel, flag}) != faults.end();
}

std::string verdict_text(const record_check& check) {
    if (!check.measured) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "QC: not measured, %zu samples are more than the %zu measured at once",
                      check.samples, record_sample_limit);
        return text;
    }
    // Counts traces, not flags: a trace that is both weak and clipped adds one.
    const auto flagged = std::count_if(check.found.traces.begin(), check.found.traces.end(),
                                       [](const qc::trace_result& t) { return t.flags.any(); });
    const std::size_t seismic = check.found.traces.size();
    std::string text = std::string(check.default_thresholds ? "QC with the default thresholds: "
                                                            : "QC with the thresholds given: ") +
                       std::to_string(seismic) +
                       (seismic == 1 ? " seismic trace, " : " seismic traces, ") +
                       (flagged == 0 ? "none" : std::to_string(flagged)) + " flagged";
    if (check.bad) text += "; a bad record";
    if (check.misfire) text += "; a misfire";
    return text;
}

}  // namespace

trace_mark mark_of(qc::trace_flag flag) {
    switch (flag) {
        case qc::trace_flag::dead:
            return {true, {1.0, 0.82, 0.82}, {0.75, 0, 0}};
        case qc::trace_flag::weak:
            return {true, {0.80, 0.88, 1.0}, {0, 0.25, 0.85}};
        case qc::trace_flag::wild:
            return {true, {1.0, 0.88, 0.70}, {0.80, 0.38, 0}};
        case qc::trace_flag::clipped:
            return {true, {0.91, 0.80, 1.0}, {0.50, 0, 0.70}};
        case qc::trace_flag::spike:
            return {true, {1.0, 0.97, 0.60}, {0.50, 0.45, 0}};
        case qc::trace_flag::reversed:
            return {true, {0.80, 0.95, 0.80}, {0, 0.50, 0}};
        case qc::trace_flag::noisy_before_time_zero:
            return {true, {0.78, 0.95, 0.96}, {0, 0.45, 0.55}};
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler can warn
    // when a new flag lacks its colours.
    return {};
}

std::vector<trace_mark> trace_marks(const record& r, const record_check& check) {
    std::vector<trace_mark> marks(r.traces.size());
    for (const qc::trace_result& t : check.found.traces) {
        // Results may only mark traces the record has; a larger index would write past the end of
        // `marks`.
        if (t.index >= marks.size()) continue;
        for (const qc::trace_flag flag : flags_in_order)
            if (t.flags.has(flag)) {
                // The first flag found wins: a trace both weak and spiky is marked weak, and the
                // break keeps the later flag from replacing it.
                marks[t.index] = mark_of(flag);
                break;
            }
    }
    // Runs after the flags so that dead replaces any colour they set, and so that traces without a
    // QC result are covered too.
    for (std::size_t i = 0; i < r.traces.size(); ++i)
        if (is_dead(r.traces[i])) marks[i] = mark_of(qc::trace_flag::dead);
    return marks;
}

legend qc_legend(const record& r, const record_check& check,
                 const std::vector<qc::line_fault>& line_faults) {
    legend key;
    key.rows.push_back({std::nullopt, verdict_text(check)});
    for (const qc::trace_flag flag : flags_in_order) {
        std::vector<std::int32_t> alone, of_line;
        for (const qc::trace_result& t : check.found.traces) {
            // Brings a measured trace drawn dead into the dead row even when QC did not flag it
            // so, as trace_marks colours it dead.
            const bool drawn_dead = flag == qc::trace_flag::dead && t.index < r.traces.size() &&
                                    is_dead(r.traces[t.index]);
            if (!t.flags.has(flag) && !drawn_dead) continue;
            (is_line_fault(line_faults, t.channel, flag) ? of_line : alone).push_back(t.channel);
        }
        // Traces drawn dead that QC left out (auxiliary ones marked dead) are dead all the same.
        if (flag == qc::trace_flag::dead) {
            // Remembers which traces the loop above has already seen, so that none is listed
            // twice. With no results at all, every dead trace is added here.
            std::vector<bool> measured(r.traces.size());
            for (const qc::trace_result& t : check.found.traces)
                if (t.index < measured.size()) measured[t.index] = true;
            for (std::size_t i = 0; i < r.traces.size(); ++i)
                if (!measured[i] && is_dead(r.traces[i])) alone.push_back(r.traces[i].channel);
        }
        if (alone.empty() && of_line.empty()) continue;
        std::string text = std::string(words::flag_name(flag)) + ": ";
        if (!alone.empty()) text += channel_list(alone);
        // With channel 5 alone and channels 7 and 9 of the line, the row reads "channel 5;
        // channels 7, 9 in every record..." after the flag's name.
        if (!of_line.empty())
            text += (alone.empty() ? "" : "; ") + channel_list(of_line) +
                    " in every record of the file (a fault of the line)";
        key.rows.push_back({mark_of(flag), text});
    }
    return key;
}

}  // namespace trimbora::look
