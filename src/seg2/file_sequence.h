#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A survey's numbered SEG-2 files (1001.dat, 1002.dat, ...), derived from the first file's name
// and a count, and the name of the SEG-Y file they go into.
namespace trimbora::seg2 {

// The first file name taken apart: prefix, digit run and extension, as in data/shot0998.sg2. The
// file's own name is what follows the last "/"; the directory before it belongs to the prefix.
struct sequence_names {
    std::string first_file_name;  // the argument, with ".dat" added when its own name has no "."
    std::string name_prefix;      // the directory, then the own name's part before the digit run
    std::string name_extension;   // from the own name's first "." to the end
    std::int16_t first_number = 0;
    std::size_t digit_width = 0;  // digits of the run, leading zeros included
    std::string output_name;      // the directory and the own name before its first ".", ".sgy"
};

// The file numbers to convert, first to last inclusive; none when last < first.
struct file_sequence {
    std::int16_t first_number = 0;
    std::int32_t last_file_number = -1;
};

inline constexpr std::int32_t highest_file_number = 32767;

enum class sequence_fault {
    invalid_name,       // `name`: the first name, ".dat" added where it was
    sequence_too_long,  // `last_file_number`: where the sequence would end
};

// Why no sequence follows from the command line. Thrown.
struct sequence_error {
    sequence_fault fault;
    std::string name;
    long long last_file_number = 0;
};

// Throws sequence_error when the own name's part before its first "." has no digit run at its
// end (an empty own name has none), or a run whose value does not fit a file number (above
// 32767).
sequence_names split_first_name(const char* first_seg2file);

// number_of_files of 0, below 0 or not a number gives no file. Throws sequence_error for a
// sequence that would pass file number 32767.
file_sequence derive_file_sequence(std::int16_t first_number, const char* number_of_files);

// prefix + the number, padded with zeros to the digit width (never cut), + extension.
std::string build_input_name(const sequence_names& names, std::int32_t file_number);

// The names in a directory by their letter-case-folded form, read once for every name looked up
// there: a survey asked for past its last file looks up each missing name.
struct other_case_index {
    bool read = false;
    std::string directory;
    std::vector<std::pair<std::string, std::string>> by_folded;  // (folded, name), sorted
};

// A file in the directory of `name` whose own name differs from its own name in letter case only
// (1001.DAT for 1001.dat), with the directory as `name` gives it; the first of them in name
// order, or empty when there is none.
std::string name_in_other_case(other_case_index& index, const std::string& name);

// The first name of the sequence spelled with the prefix and extension of `other`, a name of the
// sequence in another letter case: the first name to give for the files as they are named.
std::string first_name_spelled_as(const sequence_names& names, const std::string& other);

}  // namespace trimbora::seg2
