/*
 * Builds the text of a starting dictionary from a survey report and the text of the default
 * dictionary. The default text is first parsed into rows that keep their spelling and comments;
 * then the report's keywords are walked twice, first for the file descriptor block and then for
 * those seen in trace blocks alone. For each keyword a chain of cases picks what to write: default
 * rows, the rows of another keyword, or a code-0 row. All steps share one `suggestion` object and
 * append to its output string, so the order of calls is the order of the text.
 */
#include "suggestion/suggest.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "keywords/dictionary.h"
#include "keywords/word_codes.h"
#include "suggestion/keyword_inventory.h"

namespace trimbora::suggestion {

namespace {

// A row of the default dictionary as written, with the comment lines right above it.
struct default_row {
    std::string name;
    // Keeps its leading blank, so name followed by rest gives the line back; row_line relies on
    // that and adds no separator.
    std::string rest;  // the fields after the name, as written
    bool stores = false;
    std::vector<std::string> comments;
};

// Comment lines collect until a row takes them. An empty line, a bare "*" or a "* ----" heading
// drops what has collected, so a section's heading is not carried along with its first row.
std::vector<default_row> default_rows(std::string_view text) {
    std::vector<default_row> rows;
    std::vector<std::string> comments;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line == "*" || line.starts_with("* ----")) {
            comments.clear();
        } else if (line[0] == '*') {
            comments.emplace_back(line);
        } else {
            const std::size_t space = line.find_first_of(" \t");
            default_row row;
            row.name = line.substr(0, space);
            if (space != std::string_view::npos) row.rest = line.substr(space);
            const std::vector<keywords::dictionary_line> fields =
                keywords::split_dictionary_lines(line);
            // These fields count from the name, so the code is at index 1; fields_of, which is
            // given the rest without the name, has it at index 0.
            row.stores =
                !fields.empty() && fields[0].fields.size() > 1 && fields[0].fields[1] != "0";
            row.comments = std::move(comments);
            // A moved-from vector has unspecified content, so it is cleared before the next row's
            // comments collect in it.
            comments.clear();
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::vector<std::string> fields_of(std::string_view rest) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (at < rest.size()) {
        const std::size_t start = rest.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(rest.find_first_of(" \t", start), rest.size());
        fields.emplace_back(rest.substr(start, end - start));
        at = end;
    }
    return fields;
}

// The first word of a value: what codes 2 and 4 compare with their lists.
std::string_view first_word(std::string_view value) {
    const std::size_t start = value.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    value.remove_prefix(start);
    return value.substr(0, value.find(' '));
}

// A value-list row cut to the positions the survey's strings fill.
struct value_list_row {
    // Points into suggestion::defaults, which must not change while these rows are in use.
    const default_row* row;
    std::string rest;
    std::vector<std::string> positions;
};

value_list_row trimmed(const default_row* row, const keyword_record& k) {
    value_list_row out{row, row->rest, {}};
    const std::vector<std::string> fields = fields_of(row->rest);
    if (fields.size() < 4 || fields[0] != "5") return out;
    // The row's second field chooses the count: 0 takes k.most_fields, anything else k.most_words.
    // With the fields 5 0 1 10 12 14 and most_fields 2, positions 10 and 12 stay and rest becomes
    // " 5 0 1 10 12".
    const std::size_t held = fields[1] == "0" ? k.most_fields : k.most_words;
    out.positions.assign(fields.begin() + 3, fields.end());
    // With a count of 0, or with at least as many values as positions, the row keeps its own
    // spelling; defaults_for recognises a cut by comparing rest with the row's.
    if (held == 0 || held >= out.positions.size()) return out;
    out.positions.resize(held);
    out.rest.clear();
    for (std::size_t i = 0; i < 3; ++i)
        out.rest += " " + fields[i];
    for (const std::string& p : out.positions)
        out.rest += " " + p;
    return out;
}

// Formats as printf does, onto the end of `out`.
void put(std::string& out, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    // vsnprintf uses up the argument list it is given, so the measuring call and the writing call
    // each need their own.
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (size > 0) {
        const std::size_t at = out.size();
        // One byte more than the text, for the terminating zero vsnprintf writes; the second
        // resize takes it off again. Resizing may move the buffer, so no argument may point into
        // `out`.
        out.resize(at + static_cast<std::size_t>(size) + 1);
        std::vsnprintf(out.data() + at, static_cast<std::size_t>(size) + 1, format, again);
        out.resize(at + static_cast<std::size_t>(size));
    }
    va_end(again);
}

// What the suggestion has written so far, and what it draws on.
struct suggestion {
    std::string& out;
    const survey_report& report;
    std::vector<default_row> defaults;
    std::vector<std::string> written;  // row names already out
};

const keyword_record* record_of(const suggestion& s, std::string_view keyword) {
    for (const keyword_record& k : s.report.keywords)
        if (k.name == keyword) return &k;
    return nullptr;
}

bool holds(const suggestion& s, std::string_view keyword) {
    return record_of(s, keyword) != nullptr;
}

std::vector<const default_row*> rows_named(const suggestion& s, std::string_view name) {
    std::vector<const default_row*> found;
    for (const default_row& row : s.defaults)
        if (row.name == name) found.push_back(&row);
    return found;
}

bool stores(const std::vector<const default_row*>& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const default_row* r) { return r->stores; });
}

bool was_written(const suggestion& s, std::string_view name) {
    return std::find(s.written.begin(), s.written.end(), name) != s.written.end();
}

// The survey's longer keywords a row named `name` would also meet.
std::vector<std::string> longer_keywords(const suggestion& s, std::string_view name) {
    std::vector<std::string> found;
    // The size test leaves out the keyword itself. For SAMPLE this finds SAMPLE_INTERVAL, since a
    // row meets strings that begin with its name.
    for (const keyword_record& k : s.report.keywords)
        if (k.name.size() > name.size() && k.name.starts_with(name)) found.push_back(k.name);
    return found;
}

// Wrapped at spaces to lines of at most 99 characters.
void comment(const suggestion& s, const std::string& text) {
    constexpr std::size_t width = 97;
    std::size_t at = 0;
    while (text.size() - at > width) {
        std::size_t cut = text.rfind(' ', at + width);
        // Without a usable space the text is cut hard at the width; a space at or before `at`
        // would give an empty or negative length. With `at` 0 and the last space at 90, the piece
        // is characters 0 to 89 and the next begins at 91. A hard cut at 97 skips no character.
        if (cut == std::string::npos || cut <= at) cut = at + width;
        put(s.out, "* %.*s\n", static_cast<int>(cut - at), text.c_str() + at);
        at = cut < text.size() && text[cut] == ' ' ? cut + 1 : cut;
    }
    put(s.out, "* %s\n", text.c_str() + at);
}

void row_line(suggestion& s, std::string_view name, std::string_view rest) {
    // A name beginning with "*" is a row only behind a space.
    put(s.out, "%s%.*s%.*s\n", name.starts_with('*') ? " " : "", static_cast<int>(name.size()),
        name.data(), static_cast<int>(rest.size()), rest.data());
    s.written.emplace_back(name);
}

void pass_silently(suggestion& s, const keyword_record& k) {
    if (was_written(s, k.name)) return;
    comment(s, printable(k.name) + " " + (k.first_value.empty() ? "(no value)" : k.first_value));
    row_line(s, k.name, " 0 0");
}

// A row whose every position a later row of the keyword fills again stores nothing that reaches
// the output.
bool covered_by_later_rows(const std::vector<value_list_row>& cut, std::size_t i) {
    // A row without positions is not covered, and neither is the last row, so at least one row of
    // a keyword stays. With positions 10 12 followed by a row with 12 10 14, the first is covered.
    // A later row that is itself dropped is covered by rows after it, so its positions are still
    // filled.
    bool covered = !cut[i].positions.empty();
    for (const std::string& p : cut[i].positions) {
        bool later = false;
        for (std::size_t j = i + 1; j < cut.size() && !later; ++j)
            later = std::find(cut[j].positions.begin(), cut[j].positions.end(), p) !=
                    cut[j].positions.end();
        covered = covered && later;
    }
    return covered;
}

// The comments above a default row; a row given another keyword keeps only the first line, which
// names the bytes, as the other lines speak of the keyword they were written for.
void row_comments(const suggestion& s, const default_row& row, std::string_view as_name) {
    for (const std::string& c : row.comments) {
        if (as_name == row.name) {
            put(s.out, "%s\n", c.c_str());
            continue;
        }
        // "* AB: bytes" for a row AB written as AB_UTC becomes "* AB_UTC: bytes"; a first line
        // that does not begin with the old name is left out.
        const std::string old_name = "* " + row.name;
        if (c.starts_with(old_name))
            put(s.out, "* %.*s%s\n", static_cast<int>(as_name.size()), as_name.data(),
                c.c_str() + old_name.size());
        break;
    }
}

// The rows with their comments, value lists cut to what the keyword's strings hold.
void defaults_for(suggestion& s, const std::vector<const default_row*>& rows,
                  std::string_view as_name, const keyword_record* k = nullptr) {
    // All rows are cut before the first is written, because covered_by_later_rows compares a row
    // with the cut positions of those after it.
    std::vector<value_list_row> cut;
    for (const default_row* row : rows)
        cut.push_back(k ? trimmed(row, *k) : value_list_row{row, row->rest, {}});
    for (std::size_t i = 0; i < cut.size(); ++i) {
        const default_row& row = *cut[i].row;
        // A covered row is dropped only if it was cut; one in its full spelling is still written.
        if (k && cut[i].rest != row.rest && covered_by_later_rows(cut, i)) continue;
        row_comments(s, row, as_name);
        if (cut[i].rest != row.rest)
            comment(s, "Cut to the " + std::to_string(cut[i].positions.size()) +
                           " value(s) the strings of " + printable(as_name) + " hold.");
        row_line(s, as_name, cut[i].rest);
    }
}

// The first of the keyword's values that is no word of a code-2 or code-4 row's list.
const std::string* unlisted_value(const std::vector<std::string>& fields, const keyword_record& k) {
    if (fields.empty() || (fields[0] != "2" && fields[0] != "4")) return nullptr;
    for (const std::string& value : k.distinct) {
        const std::string_view word = first_word(value);
        const bool listed = fields[0] == "2" ? keywords::reel_codes.find(word) >= 0
                                             : keywords::trace_kinds.find(word) >= 0;
        if (!listed) return &value;
    }
    return nullptr;
}

// A code-2 or code-4 row for values that are no word of its list would store nothing.
bool unlisted_values(suggestion& s, const std::vector<const default_row*>& rows,
                     const keyword_record& k) {
    // One unlisted value on one row is enough: the keyword gets a single code-0 row in place of
    // all its default rows, and true tells the caller that the keyword is done.
    for (const default_row* row : rows) {
        const std::vector<std::string> fields = fields_of(row->rest);
        const std::string* value = unlisted_value(fields, k);
        if (!value) continue;
        comment(s, printable(k.name) + " " + *value + " is no word of code " + fields[0] +
                       "'s list, so the default row (" + printable(k.name) + row->rest +
                       ") would store nothing and leave its field 0. Code 0 passes it "
                       "silently: set the field after conversion.");
        row_line(s, k.name, " 0 0");
        return true;
    }
    return false;
}

// The _UTC form of a standard keyword takes the standard keyword's rows.
bool utc_form(suggestion& s, const keyword_record& k) {
    if (!k.name.ends_with("_UTC")) return false;
    const std::string local = k.name.substr(0, k.name.size() - 4);
    const auto rows = rows_named(s, local);
    // Without a storing row of the standard keyword there is nothing to pass on, and the caller
    // goes on to the keyword's own rows.
    if (!stores(rows)) return false;
    const std::string shown = printable(k.name);
    comment(s, shown + " " + k.first_value + ": the row of " + local +
                   " for its UTC form, which meets only " + shown + ": the output holds UTC.");
    defaults_for(s, rows, k.name);
    return true;
}

// A storing row of a local time whose _UTC form the survey holds too becomes code 0.
void local_time(suggestion& s, const keyword_record& k) {
    const std::string shown = printable(k.name);
    comment(s, shown + " " + k.first_value + " is local time. A row storing " + shown +
                   " would also meet every longer keyword below (" + shown +
                   "_UTC among them), and the last string would win; the row of " + shown +
                   "_UTC stores the UTC form instead. Code 0 passes them silently.");
    row_line(s, k.name, " 0 0");
}

// To be called right after defaults_for, as the text speaks of "the row above".
void prefix_trap(const suggestion& s, const keyword_record& k,
                 const std::vector<std::string>& longer) {
    std::string list;
    for (const std::string& l : longer) {
        const keyword_record* r = record_of(s, l);
        list += (list.empty() ? "" : ", ") + printable(l) + " (" +
                (r && !r->first_value.empty() ? r->first_value : "no value") + ")";
    }
    comment(s, "Prefix trap: the row above also meets " + list +
                   ", written after it or before it; the string read last fills the bytes. If " +
                   printable(k.name) +
                   "'s own value must reach the output, remove the row above (or make it "
                   "code 0) and fill the field after conversion.");
}

// The cases are tried in order and the first that fits writes the keyword's rows. The _UTC case
// comes before the keyword's own rows, so a storing row of the standard keyword wins over a row
// the default dictionary may have for the longer name.
void suggest_rows_for(suggestion& s, const keyword_record& k) {
    if (k.name.empty()) {
        comment(s, "A string without a keyword (it begins with a space): no row meets it alone.");
        return;
    }
    if (was_written(s, k.name) || utc_form(s, k)) return;
    const auto rows = rows_named(s, k.name);
    if (rows.empty()) return pass_silently(s, k);
    // utc_form makes the same stores test on the same rows, so when the local keyword gives up its
    // row here, the _UTC keyword takes it over.
    if (stores(rows) && holds(s, k.name + "_UTC")) return local_time(s, k);
    if (unlisted_values(s, rows, k)) return;
    defaults_for(s, rows, k.name, &k);
    const std::vector<std::string> longer = longer_keywords(s, k.name);
    // Rows that store nothing need no warning, since meeting a longer keyword then changes no
    // byte.
    if (stores(rows) && !longer.empty()) prefix_trap(s, k, longer);
}

void section(suggestion& s, descriptor_block where, const char* title) {
    put(s.out, "*\n* ---- %s ----\n", title);
    for (const keyword_record& k : s.report.keywords) {
        // A keyword seen in both kinds of block is listed under the file block alone, so it gets
        // one set of rows.
        const bool in = where == descriptor_block::file ? k.in_file_block
                                                        : k.in_trace_blocks && !k.in_file_block;
        if (in) suggest_rows_for(s, k);
    }
}

}  // namespace

std::string suggestion_text(const survey_report& report, std::string_view default_text) {
    std::string out;
    suggestion s{out, report, default_rows(default_text), {}};
    put(out,
        "* segykeyw.ord for %s (%llu file(s) read), suggested by trimbora-strings.\n"
        "* Rows of the default dictionary for the standard keywords the survey holds, a "
        "code-0 row\n"
        "* for each other keyword (its first value in the comment above it), and notes "
        "where a row\n"
        "* would also meet a longer keyword. Check it: trimbora-strings --dictionary "
        "FILE ...\n",
        report.first_name.c_str(), static_cast<unsigned long long>(report.files_read));
    section(s, descriptor_block::file, "Strings of the file descriptor block");
    section(s, descriptor_block::trace, "Strings of the trace descriptor blocks");
    if (!holds(s, "SAMPLE_INTERVAL")) {
        put(out, "*\n");
        comment(s,
                "No string of this survey is SAMPLE_INTERVAL: trace 117-118 stays 0 and "
                "readers will see 0.");
    }
    if (report.unlisted_keywords > 0)
        comment(s, std::to_string(report.unlisted_keywords) +
                       " more keyword(s) past the first 1000 are not listed here.");
    return out;
}

void print_suggestion(std::FILE* out, const survey_report& report, std::string_view default_text) {
    const std::string text = suggestion_text(report, default_text);
    // Written by length and not as a format, so a % in a survey value comes out unchanged.
    std::fwrite(text.data(), 1, text.size(), out);
}

}  // namespace trimbora::suggestion
