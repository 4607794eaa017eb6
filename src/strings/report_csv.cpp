/*
 * Writes a survey as comma-separated lines whose first field names the kind of line, such as
 * survey, keyword, store or warning. Each line is built as a list of strings and goes through
 * record, so the number of fields depends on the kind. print_report_csv gives the totals first,
 * then each keyword with the rows its first string met and the values they stored, then the
 * warnings. print_file_problem_csv writes a single line and needs no report. The report is only
 * read, and the row indices it holds must be valid in report.table.entries.
 */
#include <cstdio>
#include <string>
#include <string_view>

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

// RFC 4180: a field holding a comma, a quote or a line break is quoted, its quotes doubled.
std::string field(std::string_view text) {
    // An empty field takes this path too and leaves nothing between its commas.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Gives two digits per byte: 5 becomes 0x0005 for two bytes and 0x00000005 for four. The width is
// only a minimum, so a two-byte value must come with its upper 16 bits clear, as land stores it.
std::string hex(std::uint32_t bits, std::uint16_t byte_count) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*x", 2 * byte_count, bits);
    return text;
}

// The IBM name depends on the same becomes_ibm test that print_store hands to output_text, so the
// form and the decoded value agree.
const char* form_name(const keywords::stored_value& stored) {
    switch (stored.form) {
        case keywords::value_form::int16:
            return "int16";
        case keywords::value_form::int32:
            return "int32";
        case keywords::value_form::float32:
            return becomes_ibm(stored) ? "float32_ibm" : "float32";
        case keywords::value_form::text:
            return "text";
    }
    return "";
}

// Callers pass raw text, since the quoting is done here. An absent value must still be passed as
// an empty string, or the fields after it move one column to the left.
void record(std::FILE* out, std::initializer_list<std::string> fields) {
    bool first = true;
    for (const std::string& f : fields) {
        std::fprintf(out, "%s%s", first ? "" : ",", field(f).c_str());
        first = false;
    }
    std::fputc('\n', out);
}

// Writes one value stored by a keyword's first string. If it never reached the output, the trace,
// offset, bits and output fields stay empty and the note gives its fate.
void print_store(std::FILE* out, const survey_report& report, const keyword_record& k,
                 const first_store& s) {
    const keywords::keyword_entry& row = report.table.entries[s.row_index];
    std::string output;
    std::string bits;
    std::string note = s.landed ? s.completion : s.fate;
    if (s.landed) {
        output = s.stored.form == keywords::value_form::text
                     ? s.output_text
                     : output_text(s.stored, s.output_bits, becomes_ibm(s.stored));
        if (s.stored.form != keywords::value_form::text)
            bits = hex(s.output_bits, s.stored.byte_count);
        // The overwriting keyword goes ahead of any completion text, with a semicolon between
        // them.
        if (s.written_over) {
            const std::string by = "written over by " + keyword_name(report, s.written_over_by);
            note = note.empty() ? by : by + "; " + note;
        }
    }
    const bool text = s.stored.form == keywords::value_form::text;
    // Header bytes count from 1 and the range includes both ends: four bytes from byte 73 give 73
    // and 76.
    record(out, {"store", printable(k.name), std::to_string(row.line_number),
                 std::to_string(row.function_code), field_name(s.stored),
                 s.stored.header == keywords::header_part::trace ? "trace" : "reel",
                 std::to_string(s.stored.first_byte),
                 std::to_string(s.stored.first_byte + s.stored.byte_count - 1u),
                 form_name(s.stored), text ? s.stored_text : stored_text(s.stored, {}),
                 s.landed ? std::to_string(s.output_trace) : "",
                 s.landed ? std::to_string(s.output_offset) : "", bits, output, note});
}

}  // namespace

// Trace 0 means that no trace descriptor of the file had been read when the problem arose.
void print_file_problem_csv(std::FILE* out, const file_problem& problem) {
    record(out, {"file", problem.name, fault_name(problem.fault), std::to_string(problem.trace),
                 std::to_string(problem.detail), conversion_outcome(problem.fault)});
}

void print_report_csv(std::FILE* out, const survey_report& report, const warning_list& warnings) {
    // A stopping status of 0 goes out as an empty field, while the conversion status is written
    // even when it is 0. The keyword total includes those that have no line of their own below.
    record(out, {"survey", report.first_name, std::to_string(report.files_asked),
                 std::to_string(report.files_read), std::to_string(report.files_missing),
                 std::to_string(report.traces_read), std::to_string(report.traces_written),
                 std::to_string(report.strings),
                 std::to_string(report.keywords.size() + report.unlisted_keywords),
                 report.has_dictionary ? report.dictionary_name : "",
                 report.has_dictionary ? std::to_string(report.table.entries.size()) : "",
                 report.first_stopping_file,
                 report.stopping_status ? std::to_string(report.stopping_status) : "",
                 std::to_string(report.conversion_status)});
    for (const keyword_record& k : report.keywords) {
        const bool range = k.numeric && k.strings > 0;
        // Past the cap this field holds words instead of a bare number, so a program reading it
        // must expect both.
        const std::string distinct = k.more_distinct
                                         ? "more than " + std::to_string(distinct_value_cap)
                                         : std::to_string(k.distinct.size());
        record(out,
               {"keyword", printable(k.name), where_text(k), std::to_string(k.files),
                std::to_string(k.traces), std::to_string(k.strings), distinct, k.first_value,
                k.first_place, range ? number(k.minimum) : "", range ? number(k.maximum) : ""});
        // The scan fills first_rows and first_stores only when there is a dictionary, so both
        // loops print nothing without one.
        for (const std::size_t row_index : k.first_rows) {
            const keywords::keyword_entry& row = report.table.entries[row_index];
            record(out, {"meets", printable(k.name), std::to_string(row.line_number),
                         std::to_string(row.function_code)});
        }
        for (const first_store& s : k.first_stores)
            print_store(out, report, k, s);
    }
    // The empty fields put the note in sixth place, where the other warnings have their message.
    for (const std::string& note : report.dictionary_notes)
        record(out, {"warning", "dictionary", "", "", "", note});
    warnings.for_each([&](const warning& w) {
        record(out, {"warning", kind_name(w.kind), w.keyword, w.line ? std::to_string(w.line) : "",
                     std::to_string(w.count), w.message});
    });
    for (const findings::conversion_finding& finding : report.conversion_findings)
        record(out, {"conversion_warning", words::warning_line(finding)});
}

}  // namespace trimbora::strings
