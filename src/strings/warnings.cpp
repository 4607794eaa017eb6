#include "strings/warnings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "findings/recording_findings.h"
#include "findings/survey_findings.h"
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

// The report's kind of each trap the recorders' values hold, in the order of the details' types.
constexpr warning_kind recording_kinds[] = {
    warning_kind::inexact_interval,  warning_kind::mixed_recording, warning_kind::unlisted_word,
    warning_kind::swallowed_keyword, warning_kind::no_month,        warning_kind::time_backwards,
    warning_kind::card_written_over,
};
static_assert(std::size(recording_kinds) == std::variant_size_v<findings::recording_details>);

// The same for what the rows do with the survey's strings.
constexpr warning_kind survey_kinds[] = {
    warning_kind::no_match, warning_kind::prefix_trap, warning_kind::overlap,
    warning_kind::overlap,  warning_kind::unmet_row,   warning_kind::no_sample_interval,
};
static_assert(std::size(survey_kinds) == std::variant_size_v<findings::survey_details>);

void add_survey_warnings(const survey_report& report, std::vector<warning>& out) {
    for (const findings::survey_finding& found : findings::find_survey_traps(report))
        out.push_back({survey_kinds[found.details.index()], found.keyword, found.line, found.count,
                       words::warning_text(found)});
}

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

    add_survey_warnings(report, out);
    add_recording_warnings(report, out);
    return out;
}

}  // namespace trimbora::strings
