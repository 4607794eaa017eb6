#include "line/line_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/input_open.h"
#include "platform/path_names.h"

namespace trimbora::line {

namespace {

bool ends_with_folded(const std::string& name, const std::string& suffix) {
    if (name.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char c = name[name.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

// Sorts the file into the line or the left-out list by its first two bytes.
void look_at(found_files& found, const std::string& path, const std::string& name) {
    const platform::opened_file opened = platform::open_regular_file(path);
    if (opened.descriptor < 0) {
        found.left_out.push_back({name,
                                  opened.not_regular || opened.error_number == EISDIR
                                      ? left_out_reason::not_regular
                                      : left_out_reason::unreadable,
                                  opened.error_number});
        return;
    }
    unsigned char first[2] = {0, 0};
    const bool read = opened.size >= 2 && platform::read_at(opened.descriptor, first, 2, 0);
    platform::close_file(opened.descriptor);
    if (!read) {
        found.left_out.push_back({name, left_out_reason::unreadable, 0});
        return;
    }
    const bool seg2 =
        (first[0] == 0x55 && first[1] == 0x3A) || (first[0] == 0x3A && first[1] == 0x55);
    if (seg2)
        found.seg2.push_back({path, name});
    else
        found.left_out.push_back({name, left_out_reason::not_seg2, 0});
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool is_line_output(const std::string& name) {
    return ends_with_folded(name, ".sgy") || ends_with_folded(name, ".segykeyw.ord") ||
           ends_with_folded(name, ".taken");
}

// glibc's strverscmp, written out so that every platform orders names alike (Windows has none):
// a small automaton over the common prefix tells whether the first differing bytes lie in an
// integral part (compared by length, then value) or in a run that begins with zeros, compared as
// the digits of a fraction (so 000 before 001 before 00 before 01 before 0).
int version_compare(std::string_view a, std::string_view b) {
    enum : unsigned char { normal = 0, integral = 3, fractional = 6, zeros = 9 };
    enum : signed char { by_byte = 2, by_length = 3 };
    // Next state by the byte's class: another (x), a digit 1-9 (d), '0'.
    static constexpr unsigned char next_state[] = {
        normal, integral,   zeros,       // normal
        normal, integral,   integral,    // integral
        normal, fractional, fractional,  // fractional
        normal, fractional, zeros,       // zeros
    };
    // By state and the two bytes' classes: x/x x/d x/0 d/x d/d d/0 0/x 0/d 0/0.
    static constexpr signed char result[] = {
        by_byte, by_byte, by_byte, by_byte, by_length, by_byte,   by_byte, by_byte,   by_byte,
        by_byte, -1,      -1,      +1,      by_length, by_length, +1,      by_length, by_length,
        by_byte, by_byte, by_byte, by_byte, by_byte,   by_byte,   by_byte, by_byte,   by_byte,
        by_byte, +1,      +1,      -1,      by_byte,   by_byte,   -1,      by_byte,   by_byte,
    };
    // The byte at `i`, 0 past the end as at a C string's terminator.
    const auto at = [](std::string_view s, std::size_t i) -> unsigned char {
        return i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
    };
    const auto class_of = [](unsigned char c) {
        return (c == '0') + is_digit(static_cast<char>(c));
    };
    std::size_t i = 0;
    unsigned char c1 = at(a, 0);
    unsigned char c2 = at(b, 0);
    unsigned state = normal + class_of(c1);
    int diff = 0;
    while ((diff = c1 - c2) == 0) {
        if (c1 == 0) return 0;
        state = next_state[state];
        ++i;
        c1 = at(a, i);
        c2 = at(b, i);
        state += class_of(c1);
    }
    const signed char decided = result[state * 3 + class_of(c2)];
    if (decided == by_byte) return diff;
    if (decided != by_length) return decided;
    // The longer run of digits is the larger number; at equal length the first difference.
    for (std::size_t j = i + 1;; ++j) {
        if (!is_digit(static_cast<char>(at(a, j))))
            return is_digit(static_cast<char>(at(b, j))) ? -1 : diff;
        if (!is_digit(static_cast<char>(at(b, j)))) return 1;
    }
}

bool natural_less(const std::string& a, const std::string& b) {
    return version_compare(a, b) < 0;
}

bool line_names(const std::string& folder, std::vector<std::string>& names, found_files& found) {
    if (const int error = platform::folder_entries(folder, names); error != 0) {
        found.folder_unreadable = true;
        found.error_number = error;
        return false;
    }
    std::erase_if(names, [](const std::string& name) { return is_line_output(name); });
    std::sort(names.begin(), names.end(), natural_less);
    return true;
}

found_files find_folder_files(const std::string& folder) {
    found_files found;
    std::vector<std::string> names;
    if (!line_names(folder, names, found)) return found;
    for (const std::string& name : names)
        look_at(found, platform::path_in_folder(folder, name), name);
    return found;
}

found_files find_named_files(const std::vector<std::string>& paths) {
    found_files found;
    for (const std::string& path : paths)
        look_at(found, path, platform::own_name(path));
    return found;
}

}  // namespace trimbora::line
