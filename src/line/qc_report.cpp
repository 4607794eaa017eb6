/*
 * Prints the results of the quality checks on a line, either as text lines or as JSON Lines. The
 * text form takes its lines ready-made from the words functions, while the JSON form builds its
 * objects here and borrows their wording for the "text" members. In JSON the records come first,
 * one object to a line, and their bad and misfire counts are gathered on the way for the closing
 * qc_line object. Labels, facts and record results are matched by index, so the three must keep
 * the same order.
 */
#include "line/qc_report.h"

#include <cstdio>
#include <string>

#include "line/json_lines.h"
#include "qc/threshold_options.h"
#include "words/qc_lines.h"

namespace trimbora::line {

namespace {

// The comma goes before each number but the first, so 3 and 7 give [3,7] and an empty vector gives
// [].
std::string array_of(const std::vector<std::int32_t>& numbers) {
    std::string text = "[";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(numbers[i]);
    }
    text += ']';
    return text;
}

// The object's text without the line end, to nest it.
std::string nested(const json_object& object) {
    // An object under construction holds its text without the closing brace, which is added here
    // to a copy, so the object itself stays open.
    return object.text + "}";
}

// These keys are what readers of the JSON match on, so renaming one changes the output format.
// There is no default case, which lets a compiler that warns about unhandled enumerators point out
// a new kind; without a case it would come out as an empty key.
std::string_view check_key(qc::line_check_kind kind) {
    switch (kind) {
        case qc::line_check_kind::numbers_missing:
            return "numbers_missing";
        case qc::line_check_kind::number_repeats:
            return "number_repeats";
        case qc::line_check_kind::number_backwards:
            return "number_backwards";
        case qc::line_check_kind::setting_changes:
            return "setting_changes";
        case qc::line_check_kind::time_backwards:
            return "time_backwards";
        case qc::line_check_kind::time_repeats:
            return "time_repeats";
    }
    return "";
}

// Follows the same pattern as check_key: a setting without a case here would be reported as an
// empty string.
std::string_view setting_key(qc::record_setting setting) {
    switch (setting) {
        case qc::record_setting::sample_interval:
            return "sample_interval";
        case qc::record_setting::sample_count:
            return "sample_count";
        case qc::record_setting::traces:
            return "traces";
        case qc::record_setting::delay:
            return "delay";
    }
    return "";
}

// Expects qc.labels and qc.facts to have an entry for each of the line's records, since the loop
// indexes them without a check.
void say_qc_json(const line_account& account, const line_qc& qc, const line_qc_report& report) {
    const qc::line_result& line = report.line;
    std::size_t bad = 0, misfires = 0;
    for (std::size_t i = 0; i < line.records.size(); ++i) {
        const qc::record_result& r = line.records[i];
        bad += r.bad ? 1 : 0;
        misfires += r.misfire ? 1 : 0;
        json_object object;
        add(object, "type", "qc_record");
        add(object, "file", qc.labels[i]);
        add(object, "ffid", qc.facts[i].field_record);
        add(object, "seismic_traces", static_cast<std::int64_t>(r.traces.size()));
        json_object flags;
        // Walks the flags by number, which needs their values to run from 0 to trace_flag_count -
        // 1 without gaps. A flag that no channel raised is still written, with an empty array, so
        // each record object has the same keys.
        for (std::size_t f = 0; f < qc::trace_flag_count; ++f) {
            const auto flag = static_cast<qc::trace_flag>(f);
            add_json(flags, words::flag_key(flag), array_of(words::flagged_channels(r, flag)));
        }
        // add_json puts in text that is already JSON; passing it through add would make a quoted
        // string of it.
        add_json(object, "flags", nested(flags));
        add(object, "misfire", r.misfire);
        add(object, "bad", r.bad);
        add(object, "verdict", words::verdict(r));
        add(object, "text", words::qc_record_line(qc.labels[i], qc.facts[i].field_record, r));
        std::fputs(line_of(object).c_str(), account.out);
    }
    // The arrays are built as text beside the objects and are closed only after their loops, just
    // before they are put into the qc_line object.
    std::string faults = "[";
    for (const qc::line_fault& fault : line.faults) {
        json_object object;
        add(object, "channel", std::int64_t{fault.channel});
        add(object, "flag", words::flag_key(fault.flag));
        // A length above 1 means that something already follows the opening bracket, so a comma is
        // due.
        if (faults.size() > 1) faults += ',';
        faults += nested(object);
    }
    std::string checks = "[";
    for (const qc::line_check& check : report.checks) {
        json_object object;
        add(object, "kind", check_key(check.kind));
        // A check names its two records by index, and both indices must lie within qc.labels.
        add(object, "file", qc.labels[check.record]);
        add(object, "earlier_file", qc.labels[check.earlier]);
        // The setting is written for this kind alone, as the missing numbers are for
        // numbers_missing, so a reader must look at "kind" before expecting these keys.
        if (check.kind == qc::line_check_kind::setting_changes)
            add(object, "setting", setting_key(check.setting));
        if (check.kind == qc::line_check_kind::numbers_missing) {
            add(object, "first_missing", check.first_missing);
            add(object, "last_missing", check.last_missing);
        }
        add(object, "text", words::qc_check_line(check, qc.labels, qc.facts));
        if (checks.size() > 1) checks += ',';
        checks += nested(object);
    }
    json_object limits;
    for (const qc::threshold_option& option : qc::threshold_options)
        add_json(limits, option.name.substr(2), qc::threshold_value(qc.limits, option));
    json_object object;
    add(object, "type", "qc_line");
    add(object, "records", static_cast<std::int64_t>(line.records.size()));
    add(object, "bad_records", static_cast<std::int64_t>(bad));
    add(object, "misfires", static_cast<std::int64_t>(misfires));
    faults += ']';
    checks += ']';
    add_json(object, "faults", faults);
    add_json(object, "checks", checks);
    add_json(object, "thresholds", nested(limits));
    std::fputs(line_of(object).c_str(), account.out);
}

}  // namespace

// The two forms exclude each other: with JSON asked for, no plain line is printed that would break
// the stream of objects.
void say_qc(const line_account& account, const line_qc& qc, const line_qc_report& report) {
    if (account.json) {
        say_qc_json(account, qc, report);
        return;
    }
    for (const std::string& line :
         words::qc_report_lines(qc.limits, qc.labels, qc.facts, report.line, report.checks))
        std::fprintf(account.out, "%s\n", line.c_str());
}

}  // namespace trimbora::line
