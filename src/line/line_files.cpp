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

bool natural_less(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            std::size_t ei = i;
            std::size_t ej = j;
            while (ei < a.size() && is_digit(a[ei]))
                ++ei;
            while (ej < b.size() && is_digit(b[ej]))
                ++ej;
            // Leading zeros aside, the longer run is the larger value.
            std::size_t zi = i;
            std::size_t zj = j;
            while (zi + 1 < ei && a[zi] == '0')
                ++zi;
            while (zj + 1 < ej && b[zj] == '0')
                ++zj;
            if (ei - zi != ej - zj) return ei - zi < ej - zj;
            const int by_value = a.compare(zi, ei - zi, b, zj, ej - zj);
            if (by_value != 0) return by_value < 0;
            // The same value: fewer leading zeros first, as strverscmp would keep them apart.
            if (ei - i != ej - j) return ei - i > ej - j;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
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
