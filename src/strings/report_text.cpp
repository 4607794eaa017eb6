/*
 * Prints the survey as text for a person: totals, what would stop a conversion, the dictionary,
 * then a line per keyword. print_report sets the order, and the helpers above it build the pieces.
 * With a dictionary, each keyword is followed by the rows its first string met, which print_rows
 * matches to their stored values by row_index because the report keeps the two in separate lists.
 * Without one, the rows and the closing warnings are left out. The report itself is only read.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "strings/report.h"
#include "suggestion/field_names.h"
#include "suggestion/keyword_inventory.h"
#include "words/warning_text.h"

namespace trimbora::strings {

using suggestion::becomes_ibm;
using suggestion::field_name;
using suggestion::output_text;
using suggestion::printable;
using suggestion::stored_text;

namespace {

// Zero takes the plural form: 0 gives "0 files", 1 gives "1 file".
std::string plural(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Starts from the first value seen and adds to it only if there were others: a first value of 3
// among five distinct numbers from 1 to 12 gives "3; 5 distinct values, 1 to 12".
std::string values_text(const keyword_record& record) {
    std::string text = record.first_value.empty() ? "(no value)" : record.first_value;
    const std::size_t distinct = record.distinct.size();
    if (record.more_distinct)
        text += "; more than " + std::to_string(distinct_value_cap) + " distinct values";
    else if (distinct > 1)
        text += "; " + std::to_string(distinct) + " distinct values";
    // A single distinct value needs no range. The limits come from the record's minimum and
    // maximum, not from the distinct list, so they can still be given when that list was capped.
    if ((record.more_distinct || distinct > 1) && record.numeric) {
        char range[80];
        std::snprintf(range, sizeof range, ", %.9g to %.9g", record.minimum, record.maximum);
        text += range;
    }
    return text;
}

// Builds what stands right of the arrow in print_rows: the place in the output, the value found
// there, the keyword that wrote over it and the completion note. A value that did not land has
// only its fate to show.
std::string landing_text(const survey_report& report, const first_store& store) {
    if (!store.landed) return store.fate;
    // Trace numbers start at 1, because write_trace raises traces_written before the trace's
    // values land. That leaves 0 to mean the reel header.
    std::string text = store.output_trace == 0
                           ? std::string("reel header: ")
                           : "output trace " + std::to_string(store.output_trace) + ": ";
    if (store.stored.form == keywords::value_form::text)
        text += "\"" + store.output_text + "\"";
    else
        text += output_text(store.stored, store.output_bits, becomes_ibm(store.stored));
    if (store.written_over)
        text += ", written over by " + keyword_name(report, store.written_over_by);
    if (!store.completion.empty()) text += ", " + store.completion;
    return text;
}

// Lists the rows in the order the first string met them. Only the first value of a row carries the
// label; the lines after it print blanks of the same width, so the field names stay aligned.
void print_rows(std::FILE* out, const survey_report& report, const keyword_record& record) {
    if (record.first_rows.empty()) {
        std::fprintf(out, "    meets no row\n");
        return;
    }
    for (const std::size_t row_index : record.first_rows) {
        const keywords::keyword_entry& row = report.table.entries[row_index];
        const std::string label = "line " + std::to_string(row.line_number) + ", code " +
                                  std::to_string(row.function_code);
        bool any = false;
        for (const first_store& store : record.first_stores) {
            // first_stores mixes the values of all the rows met, so those of other rows are passed
            // over here.
            if (store.row_index != row_index) continue;
            std::fprintf(out, "    %-18s %s = %s -> %s\n", any ? "" : label.c_str(),
                         field_name(store.stored).c_str(),
                         stored_text(store.stored, store.stored_text).c_str(),
                         landing_text(report, store).c_str());
            any = true;
        }
        if (any) continue;
        // Reached only for a row without a stored value. Codes 1 to 6 are the defined ones and may
        // still store nothing for a given string; -1 and 7 both count as not defined.
        const char* what = row.function_code == 0 ? "passes silently"
                           : row.function_code < 0 || row.function_code > 6
                               ? "function not defined: the conversion says so"
                               : "stores nothing";
        std::fprintf(out, "    %-18s %s\n", label.c_str(), what);
    }
}

}  // namespace

// Joins the reason and the outcome in one line, for example "12.dat: missing or unreadable; a
// conversion skips the file".
void print_file_problem(std::FILE* out, const file_problem& problem) {
    std::fprintf(out, "%s: %s; a conversion %s\n", problem.name.c_str(),
                 fault_words(problem).c_str(), conversion_outcome(problem.fault).c_str());
}

void print_report(std::FILE* out, const survey_report& report, const warning_list& warnings) {
    // The keyword count adds the unlisted ones, so it can be larger than the number of keyword
    // lines that follow.
    std::fprintf(
        out, "\n%s of %s read, %s (%s written by a conversion), %s, %s.\n",
        plural(report.files_read, "file", "files").c_str(),
        std::to_string(report.files_asked).c_str(),
        plural(report.traces_read, "trace", "traces").c_str(),
        std::to_string(report.traces_written).c_str(),
        plural(report.strings, "string", "strings").c_str(),
        plural(report.keywords.size() + report.unlisted_keywords, "keyword", "keywords").c_str());
    // A stopping file comes first, because its status is the one a conversion would end with. The
    // message about writing no trace, with conversion_status, appears only when no file stops it.
    if (!report.first_stopping_file.empty())
        std::fprintf(out,
                     "A conversion would stop at %s with status %d and convert nothing after "
                     "it: take %s out of the sequence first. This report reads on.\n",
                     report.first_stopping_file.c_str(), report.stopping_status,
                     report.files_stopping > 1 ? "those files" : "it");
    else if (report.traces_written == 0)
        std::fprintf(out, "A conversion would write no trace and end with status %d.\n",
                     report.conversion_status);
    if (!report.conversion_findings.empty()) {
        std::fprintf(out, "A conversion would end by printing:\n");
        for (const findings::conversion_finding& finding : report.conversion_findings)
            std::fprintf(out, "%s\n", words::warning_line(finding).c_str());
    }
    if (report.has_dictionary)
        std::fprintf(out, "Dictionary %s, %s.\n", report.dictionary_name.c_str(),
                     plural(report.table.entries.size(), "row", "rows").c_str());
    else
        std::fprintf(out, "No dictionary (%s): an inventory only.\n",
                     report.dictionary_name.c_str());
    // The notes are printed whether or not a dictionary was loaded.
    for (const std::string& note : report.dictionary_notes)
        std::fprintf(out, "%s\n", note.c_str());

    std::fprintf(out,
                 "\nKeywords: where (file = file descriptor block, trace = trace descriptor "
                 "blocks), in how many files and traces, the first value%s\n",
                 report.has_dictionary
                     ? "; then the rows its first string meets (dictionary line and code), what "
                       "they store, and what of it the output holds"
                     : "");
    // The name column is 8 to 34 characters wide: longest names of 5, 20 and 50 give 8, 20 and 34.
    // A longer name is not cut; it pushes the rest of its own line to the right.
    int width = 8;
    for (const keyword_record& record : report.keywords)
        width = std::max(width, std::min(34, static_cast<int>(record.name.size())));
    for (const keyword_record& record : report.keywords) {
        std::string counts = plural(record.files, "file", "files");
        if (record.in_trace_blocks) counts += ", " + plural(record.traces, "trace", "traces");
        // The strings made inside this call live until it returns, so the pointers taken from them
        // stay valid while it prints.
        std::fprintf(out, "%-*s %-10s %-17s %s\n", width,
                     record.name.empty() ? "(empty keyword)" : printable(record.name).c_str(),
                     where_text(record).c_str(), counts.c_str(), values_text(record).c_str());
        if (report.has_dictionary) print_rows(out, report, record);
    }
    if (report.unlisted_keywords > 0)
        std::fprintf(out, "(%s more, not listed)\n",
                     plural(report.unlisted_keywords, "keyword", "keywords").c_str());

    // This leaves out the warnings whatever the list holds; print_report_csv makes no such test.
    if (!report.has_dictionary) return;
    std::fprintf(out, "\nWarnings: %zu\n", warnings.size());
    warnings.for_each([&](const warning& w) {
        std::fprintf(out, "  %s: %s\n", kind_name(w.kind), w.message.c_str());
    });
}

}  // namespace trimbora::strings
