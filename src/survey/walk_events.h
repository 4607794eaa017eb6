#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "seg2/format_error.h"
#include "segy/header_record.h"
#include "survey/exit_status.h"

// What the walk through a survey tells its observer, with what a message about it needs: the
// file's name as the run opened it, its number, the trace (from 1; 0 for the file's own block),
// the block, the offset a read needed and the file's size, errno.
namespace trimbora::survey {

// The part of a SEG-2 file a read was in.
enum class file_part : std::uint8_t {
    file_descriptor,  // the file descriptor block with its trace pointers
    file_strings,
    trace_descriptor,
    trace_strings,
    trace_data,
};

struct file_place {
    const std::string& name;
    std::int16_t file_number;
};

// A file that could not be opened, or is not a regular file: skipped.
struct missing_file {
    const std::string& name;
    std::int16_t file_number;
    int error_number;  // EISDIR for a directory; 0 with not_regular
    bool not_regular;  // a FIFO, a device or a socket, never read
    // A file named so in another letter case (1001.DAT for 1001.dat), and the sequence's first
    // name spelled like it; both empty when there is none.
    std::string other_case;
    std::string other_case_first;
};

// A string about to be carried out with the dictionary; its row events follow.
struct string_read {
    const std::string& file_name;
    std::int32_t trace;  // 0: the file's own strings
    std::string_view text;
    bool by_conversion;  // false: read after the run stopped
    bool reel_out;       // the reel header has gone out with the first trace
};

// A trace descriptor read, its data format usable; its strings come next.
struct described_trace {
    const std::string& file_name;
    std::int32_t trace;
    std::uint32_t sample_count;
    unsigned data_format_code;
};

// Set once, from the first trace a conversion writes, before that trace.
struct reel_ready {
    const segy::reel_header& reel;
    std::int16_t trace_count;  // of the file the first trace is in
};

// A trace's samples as decoded, before completion scales them: IEEE single bit patterns of the
// recorder's own values (counts), for an observer that checks records.
struct decoded_samples {
    const std::string& file_name;
    std::int32_t trace;
    const std::uint32_t* samples;
    std::uint32_t sample_count;
    bool by_conversion;
};

struct finished_trace {
    const std::string& file_name;
    std::int16_t file_number;
    std::int32_t trace;
    std::uint32_t sample_count;
    const segy::trace_header& strings_left;  // before completion
    const segy::trace_header& written;       // completed, as it goes to the file
    std::uint32_t* samples;                  // completed, IBM bits (when the plan converts them)
    bool by_conversion;
};

// A file that ends too early or holds impossible lengths: the rest of it is skipped.
struct cut_short_file {
    const std::string& name;
    std::int16_t file_number;
    std::int32_t trace;
    survey::file_part block;
    std::uint64_t needed_offset;  // a byte a read needed past the end; 0: an impossible length
    std::uint64_t file_size;
};

// A data format code that is not 1 to 5: the rest of the file is skipped.
struct unknown_data_format {
    const std::string& name;
    std::int16_t file_number;
    std::int32_t trace;
    unsigned code;
};

// A fault that stops a conversion.
struct run_stop {
    const std::string& name;
    std::int16_t file_number;
    std::int32_t trace;  // 0: in the file descriptor block
    survey::file_part block;
    seg2::format_error error;  // with the trace count, or a non-SEG-2 file's first bytes
    std::uint64_t file_size;
    run_end end;
    bool by_conversion;  // false: a later fault, met while reading on after the first
};

// An opened file, however its reading ended.
struct file_end {
    const std::string& name;
    std::int16_t file_number;
    std::uint64_t traces_written;  // by the conversion
    bool whole;                    // every trace of it read
};

}  // namespace trimbora::survey
