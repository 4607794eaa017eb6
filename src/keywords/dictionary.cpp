#include "keywords/dictionary.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "keywords/dictionary_error.h"
#include "platform/input_open.h"
#include "text/lenient_number.h"

namespace trimbora::keywords {

using text::lenient_int;
using text::lenient_real;

namespace {

// Editors put tabs where spaces were meant, so both separate; the line's newline still belongs
// to the field it ends, which makes a space or tab before it one more (empty) field.
bool is_separator(char c) {
    return c == ' ' || c == '\t';
}

struct field_splitter {
    std::string_view line;
    std::size_t at = 0;

    bool next(std::string_view& field) {
        while (at < line.size() && is_separator(line[at]))
            ++at;
        if (at == line.size()) return false;
        const std::size_t start = at;
        while (at < line.size() && !is_separator(line[at]))
            ++at;
        field = line.substr(start, at - start);
        return true;
    }
};

bool holds_only_separators(std::string_view line) {
    for (char c : line)
        if (!is_separator(c) && c != '\n') return false;
    return true;
}

// The dictionary's text a line at a time, as it is read or as it stands in memory, so that a
// file is never held whole: each line with its newline, where it has one, and its number.
struct line_cutter {
    std::size_t next_number = 1;
    std::string carried;  // a line begun in an earlier piece of the text
    std::string without_return;

    // Calls `each(entry_line, number)` for an entry line: a CR directly before the newline is
    // dropped, so CRLF files load like their LF twins; the line is taken as C text, a zero byte
    // ends it; "*" lines and lines of only spaces and tabs are none.
    template <typename Each>
    void take(std::string_view line, Each&& each) {
        const std::size_t number = next_number;
        if (line.ends_with('\n')) ++next_number;
        if (line.ends_with("\r\n")) {
            without_return.assign(line.substr(0, line.size() - 2));
            without_return.push_back('\n');
            line = without_return;
        }
        line = line.substr(0, line.find('\0'));
        if (line.empty() || line[0] == '*' || line[0] == '\n' || holds_only_separators(line))
            return;
        each(line, number);
    }

    // A piece of the text: its whole lines, and the start of a line it ends in, kept for the
    // next piece.
    template <typename Each>
    void take_piece(std::string_view piece, Each&& each) {
        std::size_t at = 0;
        while (at < piece.size()) {
            const std::size_t newline = piece.find('\n', at);
            if (newline == std::string_view::npos) {
                carried.append(piece.substr(at));
                return;
            }
            const std::string_view line = piece.substr(at, newline + 1 - at);
            at = newline + 1;
            if (carried.empty()) {
                take(line, each);
            } else {
                carried.append(line);
                take(carried, each);
                carried.clear();
            }
        }
    }

    // The last line, which has no newline.
    template <typename Each>
    void finish(Each&& each) {
        if (!carried.empty()) take(carried, each);
        carried.clear();
    }
};

// Notepad may begin a UTF-8 file with a byte-order mark; it is not part of the first line.
constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";

// The rows of a dictionary as its lines come.
struct table_builder {
    keyword_rows rows;
    keyword_entry entry;
    const line_look* look = nullptr;
    std::vector<std::string_view> fields_seen;

    void take(std::string_view line, std::size_t number) {
        if (look) {
            fields_seen.clear();
            field_splitter all{line};
            std::string_view each;
            while (all.next(each))
                fields_seen.push_back(each);
        }
        field_splitter fields{line};
        std::string_view field;
        fields.next(field);
        entry.name.assign(field);
        entry.function_code = 0;
        entry.index = 0;
        entry.parameters.fill(0.0);
        entry.line_number = number;
        for (std::size_t f = 1; fields.next(field); ++f) {
            if (f == 1) {
                entry.function_code = static_cast<std::int16_t>(lenient_int(field));
            } else if (f == 2) {
                entry.index = static_cast<std::int16_t>(lenient_int(field));
            } else if (f - 3 < max_parameters) {
                entry.parameters[f - 3] = lenient_real(field);
            } else {
                throw dictionary_error{
                    dictionary_fault::too_many_parameters, entry.name, max_parameters, {}, 0};
            }
        }
        if (look) (*look)(dictionary_line_view{number, fields_seen}, entry);
        append_row(rows, entry);
    }
};

}  // namespace

std::vector<dictionary_line> split_dictionary_lines(std::string_view raw_text) {
    if (raw_text.starts_with(utf8_mark)) raw_text.remove_prefix(utf8_mark.size());
    std::vector<dictionary_line> lines;
    line_cutter cutter;
    const auto each = [&](std::string_view line, std::size_t number) {
        dictionary_line entry{number, {}};
        field_splitter fields{line};
        std::string_view field;
        while (fields.next(field))
            entry.fields.emplace_back(field);
        lines.push_back(std::move(entry));
    };
    cutter.take_piece(raw_text, each);
    cutter.finish(each);
    return lines;
}

keyword_table parse_keyword_table(std::string_view raw_text) {
    if (raw_text.starts_with(utf8_mark)) raw_text.remove_prefix(utf8_mark.size());
    table_builder builder;
    line_cutter cutter;
    const auto each = [&](std::string_view line, std::size_t number) {
        builder.take(line, number);
    };
    cutter.take_piece(raw_text, each);
    cutter.finish(each);
    return make_keyword_table(std::move(builder.rows));
}

namespace {

[[noreturn]] void fail_missing(const std::string& path, int error_number, bool not_regular) {
    std::error_code ignored;
    const std::filesystem::path full = std::filesystem::absolute(path, ignored);
    throw dictionary_error{dictionary_fault::missing,           {},           0,
                           full.empty() ? path : full.string(), error_number, not_regular};
}

// The file a piece at a time, each handed to `take` as it is read, so that the loader never holds
// the whole text. UTF-16 (Notepad's "Unicode") has a zero byte in every ASCII character: none of
// its lines would name a keyword, so such a file is refused rather than read as empty.
template <typename Take>
void read_pieces(const std::string& path, Take&& take) {
    // Opened like every input: a FIFO without a writer is refused at once instead of holding the
    // open, and a folder or a device is no dictionary.
    const platform::opened_input opened = platform::open_regular_input(path);
    if (!opened.stream) fail_missing(path, opened.error_number, opened.not_regular);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(opened.stream, &std::fclose);
    std::vector<char> piece(std::size_t{1} << 16);
    // A read error ends the reading like the end of the file: the lines read so far stand. The
    // first piece holds at least the first three bytes (or the whole file), to be looked at.
    std::size_t filled = 0;
    std::size_t got = 0;
    while (filled < utf8_mark.size() &&
           (got = std::fread(piece.data() + filled, 1, piece.size() - filled, file.get())) > 0)
        filled += got;
    const std::string_view first(piece.data(), filled);
    if (first.starts_with("\xFF\xFE") || first.starts_with("\xFE\xFF"))
        throw dictionary_error{dictionary_fault::utf16, {}, 0, path, 0};
    if (filled == 0) return;
    take(first);
    while ((got = std::fread(piece.data(), 1, piece.size(), file.get())) > 0)
        take(std::string_view(piece.data(), got));
}

// What `read(name)` gives for the dictionary of the current directory: segykeyw.ord, or
// SEGYKEYW.ORD only where segykeyw.ord does not exist.
template <typename Read>
auto read_current(Read&& read) {
    try {
        return read(dictionary_file_name);
    } catch (const dictionary_error& lower_case) {
        if (lower_case.error_number != ENOENT) throw;
        try {
            return read(dictionary_upper_case_name);
        } catch (const dictionary_error& upper_case) {
            // Where neither exists, the name to create is the one reported.
            if (upper_case.error_number == ENOENT) throw lower_case;
            throw;
        }
    }
}

keyword_table load_file(const std::string& path, const line_look* look = nullptr) {
    table_builder builder;
    builder.look = look;
    line_cutter cutter;
    const auto each = [&](std::string_view line, std::size_t number) {
        builder.take(line, number);
    };
    bool first = true;
    try {
        read_pieces(path, [&](std::string_view piece) {
            if (first && piece.starts_with(utf8_mark)) piece.remove_prefix(utf8_mark.size());
            first = false;
            cutter.take_piece(piece, each);
        });
        cutter.finish(each);
    } catch (dictionary_error& error) {
        if (error.fault == dictionary_fault::too_many_parameters) error.path = path;
        throw;
    }
    return make_keyword_table(std::move(builder.rows));
}

}  // namespace

std::string read_dictionary_text(const std::string& path) {
    std::string text;
    read_pieces(path, [&](std::string_view piece) { text.append(piece); });
    return text;
}

found_dictionary read_current_dictionary() {
    return read_current([](const char* name) {
        return found_dictionary{name, read_dictionary_text(name)};
    });
}

keyword_table load_keyword_table() {
    return read_current([](const char* name) { return load_file(name); });
}

keyword_table load_keyword_table(const std::string& path) {
    return load_file(path);
}

keyword_table load_keyword_table(const std::string& path, const line_look& look) {
    return load_file(path, &look);
}

loaded_dictionary load_current_dictionary(const line_look& look) {
    return read_current([&](const char* name) {
        return loaded_dictionary{name, load_file(name, &look)};
    });
}

}  // namespace trimbora::keywords
