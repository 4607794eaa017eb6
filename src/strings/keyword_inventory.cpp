/*
 * Collects which keywords a survey's strings use and what values they carry. A string is split
 * into its keyword, up to the first white space, and a value that display_value joins into one
 * printable line. find_or_add_keyword gives a keyword its id, which is its index in the report's
 * list, and count_occurrence then updates that keyword's record string by string. Both lists, of
 * keywords and of distinct values, are capped, with a count or a flag for what did not fit.
 */
#include "strings/keyword_inventory.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace trimbora::strings {

namespace {

bool ends_keyword(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
bool breaks_line(char c) {
    return c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The value as one number, when it is exactly one (surrounding blanks aside).
bool as_number(const std::string& value, double& number) {
    if (value.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old error would spoil the test
    // below.
    errno = 0;
    number = std::strtod(value.c_str(), &end);
    // The whole text must be used up, so "12 ms" is no number; "1e999" fails by range, "inf" and
    // "nan" by isfinite.
    return end == value.c_str() + value.size() && errno == 0 && std::isfinite(number);
}

}  // namespace

std::string_view keyword_of(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && !ends_keyword(text[end]))
        ++end;
    return text.substr(0, end);
}

std::string printable(std::string_view text) {
    std::string shown(text);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return shown;
}

std::string display_value(std::string_view text) {
    std::string_view rest = text.substr(keyword_of(text).size());
    std::string joined;
    // One line per pass: "NOTE a\r\n b" leaves " a\r\n b", whose lines are "a", an empty one
    // between \r and \n, and "b". Empty lines are skipped, which gives "a | b".
    while (!rest.empty()) {
        std::size_t end = 0;
        while (end < rest.size() && !breaks_line(rest[end]))
            ++end;
        const std::string_view line = trimmed(rest.substr(0, end));
        if (!line.empty()) {
            if (!joined.empty()) joined += " | ";
            joined += printable(line);
        }
        // Drops the line and its break; the last line may have no break, hence the minimum.
        rest.remove_prefix(std::min(rest.size(), end + 1));
    }
    return joined;
}

std::uint16_t find_or_add_keyword(survey_report& report, std::string_view keyword) {
    for (std::size_t id = 0; id < report.keywords.size(); ++id)
        if (report.keywords[id].name == keyword) return static_cast<std::uint16_t>(id);
    // Keywords already listed are still found once the list is full. A new one gets the shared id,
    // and the counter rises with each such call, not once per name.
    if (report.keywords.size() == keyword_cap) {
        ++report.unlisted_keywords;
        return unlisted_keyword;
    }
    keyword_record record;
    record.name = keyword;
    report.keywords.push_back(std::move(record));
    return static_cast<std::uint16_t>(report.keywords.size() - 1);
}

void count_occurrence(keyword_record& record, block where, std::uint64_t file_serial,
                      std::uint64_t trace_serial, std::string_view text, const std::string& place) {
    // Counted first, because the tests for `strings == 1` below use it to recognize the first
    // occurrence.
    ++record.strings;
    // Only the last serial is remembered, so the strings of one file, and of one trace, must
    // arrive together; returning to an earlier one would count it again.
    if (record.last_file != file_serial) {
        record.last_file = file_serial;
        ++record.files;
    }
    if (where == block::file) {
        record.in_file_block = true;
    } else {
        record.in_trace_blocks = true;
        if (record.last_trace != trace_serial) {
            record.last_trace = trace_serial;
            ++record.traces;
        }
    }
    std::string value = display_value(text);
    double number = 0;
    // One value that is no number clears the flag for good. The minimum and maximum mean something
    // only while it stands, since they are seeded by the first string alone.
    if (!as_number(value, number)) {
        record.numeric = false;
    } else if (record.strings == 1) {
        record.minimum = record.maximum = number;
    } else {
        record.minimum = std::min(record.minimum, number);
        record.maximum = std::max(record.maximum, number);
    }
    if (record.strings == 1) {
        record.first_value = value;
        record.first_place = place;
    }
    if (std::find(record.distinct.begin(), record.distinct.end(), value) != record.distinct.end())
        return;
    // Reached only by a value not yet listed, so the flag says that at least one distinct value
    // was left out.
    if (record.distinct.size() == distinct_value_cap)
        record.more_distinct = true;
    else
        record.distinct.push_back(std::move(value));
}

std::string keyword_name(const survey_report& report, std::uint16_t id) {
    if (id >= report.keywords.size()) return "(a keyword past the first 1000)";
    return report.keywords[id].name.empty() ? "(empty keyword)"
                                            : printable(report.keywords[id].name);
}

}  // namespace trimbora::strings
