#include "keywords/dictionary.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "keywords/dictionary_error.h"
#include "platform/input_open.h"
#include "text/lenient_number.h"

namespace trimbora::keywords {

using text::lenient_int;
using text::lenient_real;

namespace {

// The next line, its newline included, however long it is.
std::string_view next_line(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    const std::size_t newline = text.find('\n', start);
    at = newline == std::string_view::npos ? text.size() : newline + 1;
    return text.substr(start, at - start);
}

// Editors put tabs where spaces were meant, so both separate; the line's newline still belongs
// to the field it ends, which makes a space or tab before it one more (empty) field.
bool is_separator(char c) {
    return c == ' ' || c == '\t';
}

struct field_splitter {
    std::string_view line;
    std::size_t at = 0;

    bool next(std::string& field) {
        while (at < line.size() && is_separator(line[at]))
            ++at;
        if (at == line.size()) return false;
        const std::size_t start = at;
        while (at < line.size() && !is_separator(line[at]))
            ++at;
        field.assign(line.substr(start, at - start));
        return true;
    }
};

// A CR directly before a newline is dropped, so CRLF files load like their LF twins.
std::string without_carriage_returns(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        plain.push_back(text[i]);
    }
    return plain;
}

bool holds_only_separators(std::string_view line) {
    for (char c : line)
        if (!is_separator(c) && c != '\n') return false;
    return true;
}

}  // namespace

std::vector<dictionary_line> split_dictionary_lines(std::string_view raw_text) {
    // Notepad may begin a UTF-8 file with a byte-order mark; it is not part of the first line.
    constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";
    if (raw_text.starts_with(utf8_mark)) raw_text.remove_prefix(utf8_mark.size());
    const std::string text = without_carriage_returns(raw_text);
    std::vector<dictionary_line> lines;
    std::size_t at = 0;
    std::size_t line_number = 1;
    std::string field;
    while (at < text.size()) {
        std::string_view line = next_line(text, at);
        const std::size_t this_line = line_number;
        if (line.ends_with('\n')) ++line_number;
        // The line is taken as C text: a zero byte ends it.
        line = line.substr(0, line.find('\0'));
        if (line.empty() || line[0] == '*' || line[0] == '\n' || holds_only_separators(line))
            continue;
        dictionary_line entry{this_line, {}};
        field_splitter fields{line};
        while (fields.next(field))
            entry.fields.push_back(field);
        lines.push_back(std::move(entry));
    }
    return lines;
}

keyword_table parse_keyword_table(std::string_view raw_text) {
    std::vector<keyword_entry> rows;
    for (const dictionary_line& line : split_dictionary_lines(raw_text)) {
        const std::vector<std::string>& fields = line.fields;
        keyword_entry entry;
        entry.line_number = line.line_number;
        entry.name = fields[0];
        if (fields.size() > 1)
            entry.function_code = static_cast<std::int16_t>(lenient_int(fields[1].c_str()));
        if (fields.size() > 2)
            entry.index = static_cast<std::int16_t>(lenient_int(fields[2].c_str()));
        if (fields.size() > 3 + max_parameters)
            throw dictionary_error{
                dictionary_fault::too_many_parameters, entry.name, max_parameters, {}, 0};
        for (std::size_t p = 3; p < fields.size(); ++p)
            entry.parameters[p - 3] = lenient_real(fields[p].c_str());
        rows.push_back(std::move(entry));
    }
    return make_keyword_table(std::move(rows));
}

namespace {

[[noreturn]] void fail_missing(const std::string& path, int error_number, bool not_regular) {
    std::error_code ignored;
    const std::filesystem::path full = std::filesystem::absolute(path, ignored);
    throw dictionary_error{dictionary_fault::missing,           {},           0,
                           full.empty() ? path : full.string(), error_number, not_regular};
}

}  // namespace

std::string read_dictionary_text(const std::string& path) {
    // Opened like every input: a FIFO without a writer is refused at once instead of holding the
    // open, and a folder or a device is no dictionary.
    const platform::opened_input opened = platform::open_regular_input(path);
    if (!opened.stream) fail_missing(path, opened.error_number, opened.not_regular);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(opened.stream, &std::fclose);
    std::string text;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        text.append(chunk, got);
    // A read error ends the reading like the end of the file: the lines read so far stand.
    // UTF-16 (Notepad's "Unicode") has a zero byte in every ASCII character: none of its lines
    // would name a keyword, so the file is refused rather than read as empty.
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
        throw dictionary_error{dictionary_fault::utf16, {}, 0, path, 0};
    return text;
}

found_dictionary read_current_dictionary() {
    try {
        return {dictionary_file_name, read_dictionary_text(dictionary_file_name)};
    } catch (const dictionary_error& lower_case) {
        if (lower_case.error_number != ENOENT) throw;
        try {
            return {dictionary_upper_case_name, read_dictionary_text(dictionary_upper_case_name)};
        } catch (const dictionary_error& upper_case) {
            // Where neither exists, the name to create is the one reported.
            if (upper_case.error_number == ENOENT) throw lower_case;
            throw;
        }
    }
}

keyword_table load_keyword_table() {
    return parse_keyword_table(read_current_dictionary().text);
}

keyword_table load_keyword_table(const std::string& path) {
    return parse_keyword_table(read_dictionary_text(path));
}

}  // namespace trimbora::keywords
