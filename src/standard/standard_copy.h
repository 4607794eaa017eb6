#pragma once

#include <cstdint>
#include <string>

namespace trimbora::standard {

struct copy_options {
    bool ascii_text = false;
    bool ieee_samples = false;
    bool rev2 = false;  // SEG-Y revision 2.1 rather than rev 1
};

// Why a copy was not made, besides the input's own read_error (segy/segy_reader.h).
enum class refusal_kind {
    not_ibm,              // little-endian, but IEEE samples: not trimbora's output
    already_big_endian,   // the input is standard SEG-Y already
    same_file,            // OUT names IN, or is the same file by device and inode
    output_is_directory,  // OUT names a directory
    cannot_open_output,   // OUT (or a temporary beside it) cannot be opened for writing
    write_failed,         // the copy could not be written or closed (a file-size limit too)
    rename_failed,        // the whole copy is written, under its temporary name
    interrupted,          // a stopping signal arrived (its number in error_number)
};

struct refusal {
    refusal_kind kind;
    int error_number = 0;   // errno of a failed system call, the signal of an interruption
    std::string kept = {};  // the temporary that holds the copy when the rename failed
};

struct copy_summary {
    std::uint64_t traces = 0;
    bool fixed_length = false;  // every trace holds the reel header's sample count
};

// Writes the standard big-endian copy of `in` to `out` through platform::staged_output: a
// temporary beside OUT renamed at the end, so that OUT is either the whole copy or untouched (a
// device, a FIFO or a file of several hard links is written in place). Throws refusal or
// segy::read_error, the temporary removed either way.
copy_summary write_standard_copy(const std::string& in, const std::string& out,
                                 const copy_options& options);

}  // namespace trimbora::standard
