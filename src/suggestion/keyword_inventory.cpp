#include "suggestion/keyword_inventory.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "text/printable.h"

namespace trimbora::suggestion {

namespace {

// A space, tab, line feed, vertical tab, form feed or carriage return (9 to 13).
bool ends_keyword(char c) {
    return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || (c >= '\t' && c <= '\r'));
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

bool is_control(char c) {
    return text::is_control_byte(static_cast<unsigned char>(c));
}

// The value as one number, when it is exactly one, as strtod reads it. from_chars reads the plain
// decimal forms to the same double, far faster; strtod alone reads a leading '+', hexadecimal, and
// tells an underflow, so whatever from_chars leaves, or reads to zero or to no normal number,
// goes to strtod.
bool as_number(std::string_view value, double& number) {
    if (value.empty()) return false;
    const char* end = value.data() + value.size();
    const auto [stop, failed] = std::from_chars(value.data(), end, number);
    if (failed == std::errc() && stop == end && std::isnormal(number)) return true;
    const std::string terminated(value);
    char* parsed = nullptr;
    errno = 0;
    number = std::strtod(terminated.c_str(), &parsed);
    return parsed == terminated.c_str() + terminated.size() && errno == 0 && std::isfinite(number);
}

// display_value(text) of a string whose keyword is `keyword_size` long, as a view of the text
// where the value is one line without control characters (no copy), else built into `built`.
std::string_view value_shown(std::string_view text, std::size_t keyword_size, std::string& built) {
    const std::string_view rest = text.substr(keyword_size);
    if (std::none_of(rest.begin(), rest.end(), is_control)) return trimmed(rest);
    built = display_value(text);
    return built;
}

}  // namespace

std::string_view keyword_of(std::string_view text) {
    // Every character that ends a keyword is at most a space: one comparison passes the others.
    std::size_t end = 0;
    for (;; ++end) {
        while (end < text.size() && static_cast<unsigned char>(text[end]) > ' ')
            ++end;
        if (end == text.size() || ends_keyword(text[end])) break;
    }
    return text.substr(0, end);
}

std::string display_value(std::string_view text) {
    std::string_view rest = text.substr(keyword_of(text).size());
    std::string joined;
    while (!rest.empty()) {
        std::size_t end = 0;
        while (end < rest.size() && !breaks_line(rest[end]))
            ++end;
        const std::string_view line = trimmed(rest.substr(0, end));
        if (!line.empty()) {
            if (!joined.empty()) joined += " | ";
            joined += trimbora::text::printable_copy(line);
        }
        rest.remove_prefix(std::min(rest.size(), end + 1));
    }
    return joined;
}

std::uint16_t find_or_add_keyword(survey_report& report, std::string_view keyword,
                                  std::uint16_t guess) {
    if (guess < report.keywords.size() && report.keywords[guess].name == keyword) return guess;
    for (std::size_t id = 0; id < report.keywords.size(); ++id)
        if (report.keywords[id].name == keyword) return static_cast<std::uint16_t>(id);
    if (report.keywords.size() == keyword_cap) {
        ++report.unlisted_keywords;
        return unlisted_keyword;
    }
    keyword_record record;
    record.name = keyword;
    report.keywords.push_back(std::move(record));
    return static_cast<std::uint16_t>(report.keywords.size() - 1);
}

bool count_occurrence(keyword_record& record, descriptor_block where, std::uint64_t file_serial,
                      std::uint64_t trace_serial, std::string_view text, std::string_view file_name,
                      std::int32_t trace) {
    ++record.strings;
    if (record.last_file != file_serial) {
        record.last_file = file_serial;
        ++record.files;
    }
    if (where == descriptor_block::file) {
        record.in_file_block = true;
    } else {
        record.in_trace_blocks = true;
        if (record.last_trace != trace_serial) {
            record.last_trace = trace_serial;
            ++record.traces;
        }
    }
    const bool first = record.strings == 1;
    if (!first && text == record.last_text) return false;
    record.last_text = text;
    // Past the first, a value counts only while the values may all be numbers or a new one may
    // still be kept.
    if (!first && !record.numeric && record.more_distinct) return true;
    std::string built;
    const std::string_view value = value_shown(text, record.name.size(), built);
    double number = 0;
    if (record.numeric && !as_number(value, number)) record.numeric = false;
    if (record.numeric) {
        record.minimum = first ? number : std::min(record.minimum, number);
        record.maximum = first ? number : std::max(record.maximum, number);
    }
    if (first) {
        record.first_value = value;
        record.first_place = std::string(file_name);
        if (trace != 0) record.first_place += " trace " + std::to_string(trace);
    }
    if (record.more_distinct ||
        std::find(record.distinct.begin(), record.distinct.end(), value) != record.distinct.end())
        return true;
    if (record.distinct.size() == distinct_value_cap)
        record.more_distinct = true;
    else
        record.distinct.emplace_back(value);
    return true;
}

}  // namespace trimbora::suggestion
