/*
 * Checks each dictionary row against what its function code reads and where it stores, in two
 * stages. While the dictionary loads, check_dictionary_line collects the findings that need only
 * the line and its row. Whether a value list's positions get filled depends on the survey, so such
 * a list leaves a marker with its place among the findings. Once the row records are complete,
 * dictionary_findings merges the late findings in at those markers, which keeps the whole list in
 * load order.
 */
#include "findings/dictionary_findings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "findings/shown_text.h"
#include "keywords/keyword_functions.h"
#include "segy/header_record.h"

namespace trimbora::findings {

namespace {

// A field as written, without the line's newline that ends the last one.
std::string_view clean(std::string_view text) {
    if (text.ends_with('\n')) text.remove_suffix(1);
    return text;
}

// The copy gives strtoll the terminating null a view lacks. errno is cleared first because strtoll
// sets it only on failure. Requiring the parse to end at the last character refuses "12a" and "12
// ", and the white space test refuses " 12", whose blank strtoll would skip.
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
    // strtod accepts "inf" and "nan", so the value must also be finite; errno catches overflow
    // such as 1e999.
    return end == text.c_str() + text.size() && errno == 0 && std::isfinite(value) &&
           !std::isspace(text[0]);
}

// One dictionary line, its row as loaded, what the survey's strings did with it, and where its
// findings go.
struct line_check {
    // These are references, so a line_check must not outlive the call that built it.
    const keywords::dictionary_line_view& line;
    const keywords::keyword_entry& row;
    dictionary_check& check;
    std::vector<line_finding>& out;
};

// The reference returned points into the vector and holds only until the next finding is added, so
// callers fill in the remaining fields at once.
line_finding& say(line_check& c, line_fault fault, long long number = 0, long long second = 0,
                  long long third = 0) {
    line_finding found;
    found.line = c.line.line_number;
    found.row_name = printable(c.row.name);
    found.fault = fault;
    found.number = number;
    found.second = second;
    found.third = third;
    c.out.push_back(std::move(found));
    return c.out.back();
}

void check_number_field(line_check& c, std::size_t at, const char* what, long long read_as) {
    // A missing field is not reported here; check_line has findings of its own for that.
    if (c.line.fields.size() <= at) return;
    const std::string_view field = clean(c.line.fields[at]);
    if (is_integer(field)) return;
    line_finding& found = say(c, line_fault::not_whole_number, read_as);
    found.field = what;
    found.text = field;
}

void check_parameters(line_check& c, std::size_t used_count) {
    // Fields 0 to 2 are the name, code and index, so parameters start at field 3. With five fields
    // and used_count 1, two are given, the first is checked as a number and one is reported as
    // ignored.
    const std::size_t given = c.line.fields.size() > 3 ? c.line.fields.size() - 3 : 0;
    for (std::size_t p = 0; p < std::min(given, used_count); ++p) {
        const std::string_view field = clean(c.line.fields[3 + p]);
        if (is_number(field)) continue;
        line_finding& found = say(c, line_fault::not_a_number, static_cast<long long>(p + 1));
        found.text = field;
        found.value = c.row.parameters[p];
    }
    if (given > used_count)
        say(c, line_fault::ignored_parameters, static_cast<long long>(given - used_count),
            static_cast<long long>(used_count), c.row.function_code);
}

void check_word(line_check& c, long long first, long long count, const char* record,
                long long words) {
    // Words count from 1 and the last word touched must fit too: a two-word target at word 120 of
    // 120 would need word 121 and is reported.
    if (first >= 1 && first + count - 1 <= words) return;
    say(c, line_fault::word_outside, first, words).field = record;
}

void check_factor(line_check& c) {
    // given separates a factor that was written from one left out.
    if (c.row.parameters[0] == 0) say(c, line_fault::factor_zero).given = c.line.fields.size() > 3;
}

// Each position of a value list inside the trace header, and filled by the strings it meets.
void check_positions(line_check& c, long long words) {
    // The factor is field 3 and parameter 0, so position n is field 3 + n and parameter n. A line
    // of seven fields has three positions.
    const std::size_t positions = c.line.fields.size() > 4 ? c.line.fields.size() - 4 : 0;
    if (positions == 0) say(c, line_fault::no_positions);
    for (std::size_t n = 1; n <= positions; ++n) {
        const long long word = keywords::value_list_word(c.row.parameters[n], c.row.index);
        if (!segy::trace_header::holds(word, words))
            say(c, line_fault::position_outside, static_cast<long long>(n)).text =
                clean(c.line.fields[3 + n]);
    }
    // Whether the strings fill them is known only once the survey is read.
    if (positions > 0)
        c.check.value_lists.push_back({static_cast<std::uint32_t>(c.check.rows),
                                       static_cast<std::uint32_t>(positions), c.out.size()});
}

void check_value_list(line_check& c) {
    const int mode = c.row.index;
    // The mode decides how many words a position takes, so with an unknown mode the positions are
    // not judged.
    if (mode < 0 || mode > 3) {
        say(c, line_fault::mode_outside, mode);
        check_parameters(c, 10);
        return;
    }
    check_factor(c);
    // This must come before check_positions, which records the place after the line's other
    // findings.
    check_parameters(c, 10);
    check_positions(c, mode == 0 ? 1 : 2);
}

void check_text_card(line_check& c) {
    const int card = c.row.index;
    if (card < 1 || card > keywords::last_text_card)
        say(c, line_fault::card_outside, card, keywords::last_text_card);
    else if (card > keywords::last_text_part_card)
        say(c, line_fault::card_in_binary, card);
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
            // Code 6 needs two words from its index on, where the other single-target codes need
            // one.
            check_word(c, c.row.index, 2, "trace", trace_words);
            check_parameters(c, 0);
            break;
    }
}

void check_line(line_check& c) {
    if (!c.row.name.empty() && c.row.name[0] == '*') say(c, line_fault::star_row);
    if (c.line.fields.size() < 2) {
        say(c, line_fault::keyword_only);
        return;
    }
    check_number_field(c, 1, "code", c.row.function_code);
    const int code = c.row.function_code;
    // Without a defined code, the index and parameters have no meaning to check against.
    if (code < 0 || code > 6) {
        say(c, line_fault::undefined_code, code);
        return;
    }
    // Code 0 has no target, so a missing index is no finding, but parameters written after it are
    // reported as ignored.
    if (code == 0) {
        check_parameters(c, 0);
        return;
    }
    // The checks go on after a missing index, with the index as loaded.
    if (c.line.fields.size() < 3)
        say(c, line_fault::no_index);
    else
        check_number_field(c, 2, "index", c.row.index);
    check_target(c);
}

}  // namespace

void check_dictionary_line(dictionary_check& check, const keywords::dictionary_line_view& line,
                           const keywords::keyword_entry& row) {
    line_check c{line, row, check, check.found};
    check_line(c);
    // Value lists refer to rows by this count, so the function must be called once for every table
    // row, in table order.
    ++check.rows;
}

std::vector<line_finding> dictionary_findings(const dictionary_check& check,
                                              const keywords::keyword_table& table,
                                              const row_records& rows) {
    std::vector<line_finding> out;
    std::size_t next = 0;
    for (const dictionary_check::value_list& list : check.value_lists) {
        const row_record* used = rows.find(list.row);
        // A list no string met is left out, since nothing shows how many values its strings hold.
        if (!used || used->met == 0 || used->most_values >= list.positions) continue;
        // Copies the findings up to the marker. With next at 2 and found_before at 5, findings 2
        // to 4 go out, then the late one, and next becomes 5.
        out.insert(out.end(), check.found.begin() + static_cast<std::ptrdiff_t>(next),
                   check.found.begin() + static_cast<std::ptrdiff_t>(list.found_before));
        next = list.found_before;
        const keywords::keyword_entry row = table.entries[list.row];
        line_finding found;
        found.line = row.line_number;
        found.row_name = printable(row.name);
        found.fault = line_fault::positions_unfilled;
        // With five positions and at most two values in any string, this reports positions 3 to 5.
        found.number = static_cast<long long>(used->most_values + 1);
        found.second = list.positions;
        found.third = static_cast<long long>(used->most_values);
        out.push_back(std::move(found));
    }
    // Copies what follows the last reported list, or everything if there was none.
    out.insert(out.end(), check.found.begin() + static_cast<std::ptrdiff_t>(next),
               check.found.end());
    return out;
}

}  // namespace trimbora::findings
