/*
 * Turns the results of the record and line checks into report text; it judges nothing itself and
 * keeps no state. qc_report_lines drives the rest: thresholds first, then records, line faults,
 * line checks and the summary. Records, labels and facts are matched by position alone, so the
 * three lists must stay in the same order. Flag wording comes from two tables indexed by the
 * flag's numeric value, which the record and fault lines share.
 */
#include "words/qc_lines.h"

#include <cstdio>

#include "qc/threshold_options.h"
#include "text/printable.h"

namespace trimbora::words {

namespace {

using qc::trace_flag;

// Entries stand in the order of the trace_flag values. A new flag needs its text at the same
// position in both tables: an entry left out at the end compiles and gives an empty name.
constexpr std::string_view flag_names[qc::trace_flag_count] = {
    "dead", "weak", "wild", "clipped", "spike", "reversed", "noisy before time 0"};
constexpr std::string_view flag_keys[qc::trace_flag_count] = {
    "dead", "weak", "wild", "clipped", "spike", "reversed", "noisy_before_time_zero"};

// Ten significant digits without trailing zeros: 250.0 gives "250" and 0.125 gives "0.125". The
// longest results, with sign and exponent, stay under 20 characters.
std::string number_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// The value with its unit or noun, so that a changed setting reads the same way on both sides of
// "after".
std::string setting_text(const qc::record_facts& facts, qc::record_setting setting) {
    switch (setting) {
        case qc::record_setting::sample_interval:
            return "sample interval " + number_text(facts.sample_interval) + " us";
        case qc::record_setting::sample_count:
            return std::to_string(facts.sample_count) + " samples";
        case qc::record_setting::traces:
            return std::to_string(facts.traces) + " traces";
        case qc::record_setting::delay:
            return "delay " + number_text(facts.delay) + " ms";
    }
    return "";
}

// Only a count of exactly 1 takes the singular; zero reads "0 misfires".
std::string plural(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

std::string_view flag_name(trace_flag flag) {
    return flag_names[static_cast<std::size_t>(flag)];
}

std::string_view flag_key(trace_flag flag) {
    return flag_keys[static_cast<std::size_t>(flag)];
}

// The order of the tests decides the word: a misfire is named before any flag is looked at, so a
// misfire with flagged traces that is not bad reads just "misfire".
std::string_view verdict(const qc::record_result& record) {
    if (record.misfire) return record.bad ? "misfire, bad" : "misfire";
    if (record.bad) return "bad";
    for (const qc::trace_result& t : record.traces)
        if (t.flags.any()) return "flagged";
    return "clean";
}

// Gives each trace's own channel number, not its index in the record. The result is empty when no
// trace has the flag, which qc_record_line relies on to leave the flag out.
std::vector<std::int32_t> flagged_channels(const qc::record_result& record, trace_flag flag) {
    std::vector<std::int32_t> channels;
    for (const qc::trace_result& t : record.traces)
        if (t.flags.has(flag)) channels.push_back(t.channel);
    return channels;
}

std::string qc_record_line(std::string_view label, std::int64_t field_record,
                           const qc::record_result& record) {
    std::string line = "QC " + text::printable_copy(label) + " FFID " +
                       std::to_string(field_record) + ": " +
                       plural(record.traces.size(), "seismic trace", "seismic traces");
    // Grouped by flag rather than by trace, so a channel with two flags appears under both:
    // channel 3 dead and noisy gives ", dead 3, noisy before time 0 3".
    for (std::size_t f = 0; f < qc::trace_flag_count; ++f) {
        const std::vector<std::int32_t> channels =
            flagged_channels(record, static_cast<trace_flag>(f));
        if (channels.empty()) continue;
        line += ", ";
        line += flag_names[f];
        for (const std::int32_t channel : channels) {
            line += ' ';
            line += std::to_string(channel);
        }
    }
    line += ": ";
    line += verdict(record);
    return line;
}

std::string qc_fault_line(const qc::line_fault& fault) {
    return "QC line fault: channel " + std::to_string(fault.channel) + " " +
           std::string(flag_name(fault.flag)) + " in every record";
}

// check.record and check.earlier index both lists, so labels and facts must cover every record the
// checks were made on.
std::string qc_check_line(const qc::line_check& check, const std::vector<std::string>& labels,
                          const std::vector<qc::record_facts>& facts) {
    const std::string at = text::printable_copy(labels[check.record]);
    const std::string earlier = text::printable_copy(labels[check.earlier]);
    const qc::record_facts& r = facts[check.record];
    const std::string ffid = "FFID " + std::to_string(r.field_record);
    switch (check.kind) {
        case qc::line_check_kind::numbers_missing: {
            std::string numbers = std::to_string(check.first_missing);
            // A single gap prints one number, "1003"; a longer one prints its two ends,
            // "1003-1004".
            if (check.last_missing != check.first_missing) {
                numbers += '-';
                numbers += std::to_string(check.last_missing);
            }
            return "QC line: FFID " + numbers + " missing between " + earlier + " and " + at;
        }
        case qc::line_check_kind::number_repeats:
            return "QC line: " + ffid + " of " + at + " repeats " + earlier + "'s";
        case qc::line_check_kind::number_backwards:
            return "QC line: " + ffid + " of " + at + " comes after FFID " +
                   std::to_string(facts[check.earlier].field_record) + " of " + earlier;
        // Both sides use the same setting, the later record's value first: "sample interval 250 us
        // in 1005.dat after sample interval 500 us in 1004.dat".
        case qc::line_check_kind::setting_changes:
            return "QC line: " + setting_text(r, check.setting) + " in " + at + " after " +
                   setting_text(facts[check.earlier], check.setting) + " in " + earlier;
        case qc::line_check_kind::time_backwards:
            return "QC line: acquisition time of " + at + " is before " + earlier + "'s";
        case qc::line_check_kind::time_repeats:
            return "QC line: acquisition time of " + at + " is " + earlier + "'s, to the second";
    }
    return "";
}

// A record that is both bad and a misfire adds to both counts, so the two can sum to more than the
// number of records.
std::string qc_summary_line(const qc::line_result& line, std::size_t checks) {
    std::size_t bad = 0, misfires = 0;
    for (const qc::record_result& r : line.records) {
        bad += r.bad ? 1 : 0;
        misfires += r.misfire ? 1 : 0;
    }
    return "QC summary: " + plural(line.records.size(), "record", "records") + ", " +
           std::to_string(bad) + " bad, " + plural(misfires, "misfire", "misfires") + ", " +
           plural(line.faults.size(), "line fault", "line faults") + ", " +
           plural(checks, "line finding", "line findings");
}

std::string qc_thresholds_line(const qc::thresholds& limits) {
    std::string line = "QC thresholds:";
    // Options follow the order of the table that also supplies the command line's rows, so each
    // name printed here is one the programs accept.
    for (const qc::threshold_option& option : qc::threshold_options) {
        line += ' ';
        line += option.name;
        line += ' ';
        line += qc::threshold_value(limits, option);
    }
    return line;
}

std::vector<std::string> qc_report_lines(const qc::thresholds& limits,
                                         const std::vector<std::string>& labels,
                                         const std::vector<qc::record_facts>& facts,
                                         const qc::line_result& line,
                                         const std::vector<qc::line_check>& checks) {
    std::vector<std::string> lines = {qc_thresholds_line(limits)};
    // Needs a label and a facts entry for every record in the line.
    for (std::size_t i = 0; i < line.records.size(); ++i)
        lines.push_back(qc_record_line(labels[i], facts[i].field_record, line.records[i]));
    for (const qc::line_fault& fault : line.faults)
        lines.push_back(qc_fault_line(fault));
    // A check names two records, so it gets the whole lists rather than one entry.
    for (const qc::line_check& check : checks)
        lines.push_back(qc_check_line(check, labels, facts));
    lines.push_back(qc_summary_line(line, checks.size()));
    return lines;
}

}  // namespace trimbora::words
