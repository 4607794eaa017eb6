#pragma once

#include <string>
#include <string_view>
#include <vector>

// The files a line is made of: every regular file of a folder (not searched below it; a symbolic
// link to a regular file counts), or the files named, and of them those that begin as SEG-2 does.
namespace trimbora::line {

struct line_file {
    std::string path;  // as it is opened
    std::string name;  // its own name, what the numbering reads
};

enum class left_out_reason {
    not_seg2,     // its first two bytes are neither 55 3A nor 3A 55
    not_regular,  // a folder, a FIFO, a device
    unreadable,   // cannot be opened or holds fewer than two bytes
};

struct left_out_file {
    std::string name;
    left_out_reason reason;
    int error_number = 0;  // of a failed open
};

struct found_files {
    std::vector<line_file> seg2;
    std::vector<left_out_file> left_out;
    bool folder_unreadable = false;
    int error_number = 0;
};

// True when the own name is one of the line's own outputs (*.sgy, *.segykeyw.ord, a watch's *.taken
// lists, in any letter case), passed over without a word.
bool is_line_output(const std::string& name);

// The own names in a folder, in the order of their names, its own outputs passed over; false,
// with `found` saying why, when the folder cannot be read.
bool line_names(const std::string& folder, std::vector<std::string>& names, found_files& found);

// A folder's files in the order of their names (natural_less); its own outputs skipped.
found_files find_folder_files(const std::string& folder);

// The files named, in the order given.
found_files find_named_files(const std::vector<std::string>& paths);

// glibc strverscmp's result, on every platform: below, at or above 0 as `a` sorts before, with
// or after `b`; digit runs compared by value (2 before 10), runs with leading zeros as fractions
// (000 before 001 before 00 before 01 before 0 before 1).
int version_compare(std::string_view a, std::string_view b);

// strverscmp's order: version_compare below 0.
bool natural_less(const std::string& a, const std::string& b);

}  // namespace trimbora::line
