#include "strings/warnings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "findings/recording_findings.h"
#include "keywords/keyword_functions.h"
#include "segy/header_record.h"
#include "strings/field_names.h"
#include "strings/keyword_inventory.h"
#include "words/warning_text.h"

namespace trimbora::strings {

namespace {

// A field as written, without the line's newline that ends the last one.
std::string_view clean(const std::string& field) {
    std::string_view text(field);
    if (text.ends_with('\n')) text.remove_suffix(1);
    return text;
}

std::string quoted(std::string_view field) {
    if (field.empty()) return "(a space or tab at the end of the line)";
    std::string text(1, '"');
    text.append(printable(field)).push_back('"');
    return text;
}

bool is_integer(std::string_view field) {
    const std::string text(field);
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    std::strtoll(text.c_str(), &end, 10);
    return end == text.c_str() + text.size() && errno == 0 && !std::isspace(text[0]);
}

bool is_number(std::string_view field) {
    const std::string text(field);
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && errno == 0 && std::isfinite(value) &&
           !std::isspace(text[0]);
}

std::size_t edit_distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// One dictionary line, its row as loaded, what the survey's strings did with it, and where its
// warnings go.
struct line_check {
    const keywords::dictionary_line& line;
    const keywords::keyword_entry& row;
    const row_record* used;
    std::vector<warning>& out;
};

void say(line_check& c, std::string message) {
    c.out.push_back({warning_kind::dictionary, printable(c.row.name), c.line.line_number, 0,
                     "line " + std::to_string(c.line.line_number) + " (" + printable(c.row.name) +
                         "): " + std::move(message)});
}

void check_number_field(line_check& c, std::size_t at, const char* what, long long read_as) {
    if (c.line.fields.size() <= at) return;
    const std::string_view field = clean(c.line.fields[at]);
    if (!is_integer(field))
        say(c, std::string(what) + " " + quoted(field) + " is not a whole number: read as " +
                   std::to_string(read_as));
}

void check_parameters(line_check& c, std::size_t used_count) {
    const std::size_t given = c.line.fields.size() > 3 ? c.line.fields.size() - 3 : 0;
    for (std::size_t p = 0; p < std::min(given, used_count); ++p) {
        const std::string_view field = clean(c.line.fields[3 + p]);
        if (!is_number(field))
            say(c, "parameter " + std::to_string(p + 1) + " " + quoted(field) +
                       " is not a number: read as " + std::to_string(c.row.parameters[p]));
    }
    if (given > used_count)
        say(c, std::to_string(given - used_count) + " parameter(s) after the first " +
                   std::to_string(used_count) + " are ignored by code " +
                   std::to_string(c.row.function_code));
}

void check_word(line_check& c, long long first, long long count, const char* record,
                long long words) {
    if (first >= 1 && first + count - 1 <= words) return;
    say(c, "target word " + std::to_string(first) + " lies outside the " + record +
               " header (words 1-" + std::to_string(words) + "): nothing is stored");
}

void check_factor(line_check& c) {
    if (c.row.parameters[0] == 0)
        say(c, c.line.fields.size() > 3 ? "factor 0: every value is stored as 0"
                                        : "no factor, read as 0: every value is stored as 0");
}

// Each position of a value list inside the trace header, and filled by the strings it meets.
void check_positions(line_check& c, long long words) {
    const std::size_t positions = c.line.fields.size() > 4 ? c.line.fields.size() - 4 : 0;
    if (positions == 0) say(c, "gives no positions: nothing is stored");
    for (std::size_t n = 1; n <= positions; ++n) {
        const long long word = keywords::value_list_word(c.row.parameters[n], c.row.index);
        if (!segy::trace_header::holds(word, words))
            say(c, "position " + std::to_string(n) + " (" + quoted(clean(c.line.fields[3 + n])) +
                       ") lies outside the trace header: value " + std::to_string(n) +
                       " is not stored");
    }
    if (c.used && c.used->met > 0 && c.used->most_values < positions)
        say(c, "positions " + std::to_string(c.used->most_values + 1) + " to " +
                   std::to_string(positions) +
                   " are never filled: the strings it meets hold at most " +
                   std::to_string(c.used->most_values) + " value(s)");
}

void check_value_list(line_check& c) {
    const int mode = c.row.index;
    if (mode < 0 || mode > 3) {
        say(c, "mode " + std::to_string(mode) + " of code 5 is not 0 to 3: nothing is stored");
        check_parameters(c, 10);
        return;
    }
    check_factor(c);
    check_parameters(c, 10);
    check_positions(c, mode == 0 ? 1 : 2);
}

void check_text_card(line_check& c) {
    const int card = c.row.index;
    if (card < 1 || card > keywords::last_text_card)
        say(c, "text card index " + std::to_string(card) +
                   " lies outside the reel header (index 1-" +
                   std::to_string(keywords::last_text_card) + "): nothing is stored");
    else if (card > keywords::last_text_part_card)
        say(c, "text card index " + std::to_string(card) + " fills " +
                   field_name(keywords::header_part::reel, keywords::text_card_first_byte(card),
                              keywords::text_card_bytes) +
                   ", inside the binary part of the reel header");
    check_parameters(c, 0);
}

// Where a defined code other than 0 stores, and the parameters it reads.
void check_target(line_check& c) {
    constexpr long long trace_words = segy::trace_header::word_count;
    switch (c.row.function_code) {
        case 1:
            check_word(c, c.row.index, 1, "trace", trace_words);
            check_factor(c);
            check_parameters(c, 1);
            break;
        case 2:
            check_word(c, c.row.index, 1, "reel", segy::reel_header::word_count);
            check_parameters(c, 0);
            break;
        case 3:
            check_text_card(c);
            break;
        case 4:
            check_word(c, c.row.index, 1, "trace", trace_words);
            check_parameters(c, 0);
            break;
        case 5:
            check_value_list(c);
            break;
        case 6:
            check_word(c, c.row.index, 2, "trace", trace_words);
            check_parameters(c, 0);
            break;
    }
}

void check_line(line_check& c) {
    if (!c.row.name.empty() && c.row.name[0] == '*')
        say(c, "begins with a space or tab before \"*\": it is a row, not a comment");
    if (c.line.fields.size() < 2) {
        say(c, "holds only a keyword: read as code 0, and it meets no string");
        return;
    }
    check_number_field(c, 1, "code", c.row.function_code);
    const int code = c.row.function_code;
    if (code < 0 || code > 6) {
        say(c, "code " + std::to_string(code) +
                   " is not defined: the conversion prints \"Function " + std::to_string(code) +
                   " not defined.\" for every string it meets");
        return;
    }
    if (code == 0) {
        check_parameters(c, 0);
        return;
    }
    if (c.line.fields.size() < 3)
        say(c, "no index, read as 0");
    else
        check_number_field(c, 2, "index", c.row.index);
    check_target(c);
}

std::string names_of(const survey_report& report, const std::vector<std::uint16_t>& ids) {
    std::string joined;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) joined += i + 1 == ids.size() ? " and " : ", ";
        joined += keyword_name(report, ids[i]);
    }
    return joined;
}

std::string row_label(const keywords::keyword_entry& row) {
    return "line " + std::to_string(row.line_number) + " (" + printable(row.name) + ", code " +
           std::to_string(row.function_code) + ")";
}

// The report's kind of each trap the recorders' values hold, in the order of the details' types.
constexpr warning_kind recording_kinds[] = {
    warning_kind::inexact_interval,  warning_kind::mixed_recording, warning_kind::unlisted_word,
    warning_kind::swallowed_keyword, warning_kind::no_month,        warning_kind::time_backwards,
    warning_kind::card_written_over,
};
static_assert(std::size(recording_kinds) == std::variant_size_v<findings::recording_details>);

void add_recording_warnings(const survey_report& report, std::vector<warning>& out) {
    for (const findings::recording_finding& found : findings::find_recording_traps(report))
        out.push_back({recording_kinds[found.details.index()], found.keyword, found.line,
                       found.count, words::warning_text(found)});
}

}  // namespace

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
    }
    return "warning";
}

std::vector<warning> check_dictionary(const std::vector<keywords::dictionary_line>& lines,
                                      const keywords::keyword_table& table,
                                      const std::vector<row_record>& rows) {
    std::vector<warning> out;
    for (std::size_t r = 0; r < table.entries.size() && r < lines.size(); ++r) {
        line_check c{lines[r], table.entries[r], r < rows.size() ? &rows[r] : nullptr, out};
        check_line(c);
    }
    return out;
}

std::vector<warning> survey_warnings(const survey_report& report,
                                     const std::vector<keywords::dictionary_line>& lines) {
    std::vector<warning> out;
    if (!report.has_dictionary) return out;
    out = check_dictionary(lines, report.table, report.rows);

    for (const keyword_record& record : report.keywords) {
        if (record.unmatched == 0) continue;
        std::string message = printable(record.name) +
                              " meets no dictionary row: the conversion prints \"No match found "
                              "for " +
                              printable(record.first_unmatched) + "\"";
        if (record.unmatched > 1)
            message += " and " + std::to_string(record.unmatched - 1) + " more like it";
        out.push_back({warning_kind::no_match, printable(record.name), 0, record.unmatched,
                       std::move(message)});
    }
    for (const prefix_trap& trap : report.traps) {
        const keywords::keyword_entry& row = report.table.entries[trap.row_index];
        out.push_back({warning_kind::prefix_trap, keyword_name(report, trap.keyword),
                       row.line_number, trap.strings,
                       row_label(row) + " also meets " + keyword_name(report, trap.keyword) +
                           ", a longer keyword that begins with " + printable(row.name) + " (" +
                           std::to_string(trap.strings) +
                           " string(s)): it stores that string's values too"});
    }
    for (const overlap& o : report.overlaps) {
        const bool trace = o.header == keywords::header_part::trace;
        std::string message = field_name(o.header, o.first_byte, o.last_byte - o.first_byte + 1u) +
                              " is written by " + names_of(report, o.writers) +
                              (trace ? " within one trace" : " before the reel header goes out") +
                              "; " + keyword_name(report, o.winner) + " wins";
        if (trace) message += ", in " + std::to_string(o.times) + " trace(s)";
        out.push_back({warning_kind::overlap, keyword_name(report, o.winner), 0, o.times,
                       std::move(message)});
    }
    if (report.unlisted_overlaps > 0)
        out.push_back({warning_kind::overlap,
                       {},
                       0,
                       report.unlisted_overlaps,
                       std::to_string(report.unlisted_overlaps) + " more overlaps not listed"});
    for (std::size_t r = 0; r < report.rows.size(); ++r) {
        if (report.rows[r].met > 0) continue;
        const keywords::keyword_entry& row = report.table.entries[r];
        std::string message = row_label(row) + ": no string of the survey meets it";
        std::string_view closest;
        std::size_t best = 3;
        for (const keyword_record& record : report.keywords) {
            const std::size_t d = edit_distance(row.name, record.name);
            if (d > 0 && d < best) {
                best = d;
                closest = record.name;
            }
        }
        if (!closest.empty()) message += " (the survey has " + printable(closest) + ")";
        out.push_back(
            {warning_kind::unmet_row, printable(row.name), row.line_number, 0, std::move(message)});
    }
    if (report.traces_without_interval > 0) {
        std::string message = std::to_string(report.traces_without_interval) + " of " +
                              std::to_string(report.traces_written) +
                              " trace(s) have no sample interval: trace 117-118 is 0";
        if (report.first_interval_known && report.first_trace_interval == 0)
            message += ", and so is reel 3217-3220";
        message += "; readers will see 0 (ObsPy takes 1 s, segyio 4 ms)";
        out.push_back({warning_kind::no_sample_interval, "SAMPLE_INTERVAL", 0,
                       report.traces_without_interval, std::move(message)});
    }
    add_recording_warnings(report, out);
    return out;
}

}  // namespace trimbora::strings
