#pragma once

#include <cstdint>
#include <string>

namespace trimbora::standard {

struct copy_options {
    bool ascii_text = false;
    bool ieee_samples = false;
};

// Why a copy was not made, besides the input's own read_error (segy/segy_reader.h).
enum class refusal_kind {
    not_ibm,             // little-endian, but IEEE samples: not trimbora's output
    already_big_endian,  // the input is standard SEG-Y already
    same_file,           // OUT names IN, or is the same file by device and inode
    cannot_create,       // no temporary file can be made in OUT's folder
    write_failed,        // the copy could not be written, flushed or renamed to OUT
};

struct refusal {
    refusal_kind kind;
    int error_number = 0;  // errno of a failed system call
};

struct copy_summary {
    std::uint64_t traces = 0;
    bool fixed_length = false;  // every trace holds the reel header's sample count
};

// Writes the standard big-endian copy of `in` to `out`, through a temporary file in out's folder
// renamed at the end, so that OUT is either the whole copy or untouched. Throws refusal or
// segy::read_error.
copy_summary write_standard_copy(const std::string& in, const std::string& out,
                                 const copy_options& options);

}  // namespace trimbora::standard
