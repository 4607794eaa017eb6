/*
 * Turns what the findings code reports about a survey and its dictionary into warnings with a
 * kind, keyword, line, count and message. The position of a finding's details type in its variant
 * picks the kind from a table, and the words code supplies the message. survey_warnings fills a
 * warning_list in two held parts, with the unmet rows between them only counted. for_each makes
 * those rows' warnings again from the report, so the report must outlive the list and stay
 * unchanged while the list is used.
 */
#include "strings/warnings.h"

#include <iterator>
#include <variant>

#include "findings/dictionary_findings.h"
#include "findings/recording_findings.h"
#include "findings/survey_findings.h"
#include "words/warning_text.h"

namespace trimbora::strings {

namespace {

// The report's kind of each trap the recorders' values hold, in the order of the details' types.
constexpr warning_kind recording_kinds[] = {
    warning_kind::inexact_interval,
    warning_kind::mixed_recording,
    warning_kind::unlisted_word,
    warning_kind::swallowed_keyword,
    warning_kind::no_month,
    warning_kind::time_backwards,
    warning_kind::card_written_over,
    warning_kind::card_in_rev2_fields,
    warning_kind::card_cut_by_rev2_layout,
    warning_kind::offset_not_whole,
    warning_kind::delay_change,
};
// This checks the length only, not the order: a details type added or moved in the variant needs
// its kind at the same index here, or its warnings carry another kind's name.
static_assert(std::size(recording_kinds) == std::variant_size_v<findings::recording_details>);

// The same for what the rows do with the survey's strings.
constexpr warning_kind survey_kinds[] = {
    warning_kind::no_match, warning_kind::prefix_trap, warning_kind::overlap,
    warning_kind::overlap,  warning_kind::unmet_row,   warning_kind::no_sample_interval,
};
// Indexes 2 and 3 both give overlap, so two details types share that kind and the table is longer
// than its set of kinds.
static_assert(std::size(survey_kinds) == std::variant_size_v<findings::survey_details>);

warning survey_warning(const findings::survey_finding& found) {
    return {survey_kinds[found.details.index()], found.keyword, found.line, found.count,
            words::warning_text(found)};
}

void add_survey_warnings(const std::vector<findings::survey_finding>& found,
                         std::vector<warning>& out) {
    for (const findings::survey_finding& each : found)
        out.push_back(survey_warning(each));
}

void add_recording_warnings(const survey_report& report, std::vector<warning>& out) {
    for (const findings::recording_finding& found : findings::find_recording_traps(report))
        out.push_back({recording_kinds[found.details.index()], found.keyword, found.line,
                       found.count, words::warning_text(found)});
}

}  // namespace

// The switch has no default, so a compiler that checks enum switches can point out an enumerator
// added without a name. The names are string literals, so the pointer stays valid for the whole
// run.
const char* kind_name(warning_kind kind) {
    switch (kind) {
        case warning_kind::no_match:
            return "no_match";
        case warning_kind::prefix_trap:
            return "prefix_trap";
        case warning_kind::overlap:
            return "overlap";
        case warning_kind::dictionary:
            return "dictionary";
        case warning_kind::unmet_row:
            return "unmet_row";
        case warning_kind::no_sample_interval:
            return "no_sample_interval";
        case warning_kind::inexact_interval:
            return "inexact_interval";
        case warning_kind::mixed_recording:
            return "mixed_recording";
        case warning_kind::unlisted_word:
            return "unlisted_word";
        case warning_kind::swallowed_keyword:
            return "swallowed_keyword";
        case warning_kind::no_month:
            return "no_month";
        case warning_kind::time_backwards:
            return "time_backwards";
        case warning_kind::card_written_over:
            return "card_written_over";
        case warning_kind::card_in_rev2_fields:
            return "card_in_rev2_fields";
        case warning_kind::card_cut_by_rev2_layout:
            return "card_cut_by_rev2_layout";
        case warning_kind::offset_not_whole:
            return "offset_not_whole";
        case warning_kind::delay_change:
            return "delay_change";
    }
    // Reached only by a value that is none of the enumerators.
    return "warning";
}

std::vector<warning> check_dictionary(const findings::dictionary_check& check,
                                      const keywords::keyword_table& table,
                                      const findings::row_records& rows) {
    std::vector<warning> out;
    // The row's own name stands in the keyword field, and the count is 0 because the finding is
    // about a dictionary line, not a number of strings or traces.
    for (const findings::line_finding& found : findings::dictionary_findings(check, table, rows))
        out.push_back(
            {warning_kind::dictionary, found.row_name, found.line, 0, words::warning_text(found)});
    return out;
}

void warning_list::for_each(const std::function<void(const warning&)>& visit) const {
    for (const warning& w : before)
        visit(w);
    // With no unmet rows the report pointer is never followed, so a list without a report can be
    // visited too. Each warning made here is a temporary: a visitor that wants to keep one must
    // copy it.
    if (unmet_rows > 0)
        findings::for_each_unmet_row(
            *report, [&](findings::survey_finding&& found) { visit(survey_warning(found)); });
    for (const warning& w : after)
        visit(w);
}

warning_list survey_warnings(const survey_report& report, const findings::dictionary_check& check) {
    warning_list out;
    out.report = &report;
    // Without a dictionary the list is empty: even the warnings about the recorders' values are
    // left out.
    if (!report.has_dictionary) return out;
    out.before = check_dictionary(check, report.table, report.rows);
    add_survey_warnings(findings::find_string_traps(report), out.before);
    // Only the number is taken, for size(); it matches the visits of for_each as long as the
    // report's rows don't change afterwards.
    out.unmet_rows = findings::count_unmet_rows(report);
    add_survey_warnings(findings::find_interval_traps(report), out.after);
    add_recording_warnings(report, out.after);
    return out;
}

}  // namespace trimbora::strings
