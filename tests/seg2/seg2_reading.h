#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "seg2/format_error.h"
#include "seg2/input_file.h"
#include "seg2/seg2_file.h"
#include "segy/header_record.h"
#include "support/seg2_reader_buffers.h"
#include "support/seg2_writer.h"
#include "support/test_files.h"

// Reads fixture files in process with the converter's own SEG-2 operations, in the run's order.
namespace trimbora::seg2 {

// A fixture written to a fresh directory and opened as the run opens its inputs.
struct opened_fixture {
    testing::temp_dir dir;
    std::vector<unsigned char> buffer = std::vector<unsigned char>(input_buffer_size);
    input_file in{buffer.data(), buffer.size()};
    explicit opened_fixture(const std::vector<unsigned char>& bytes);
};

struct read_trace {
    trace_state trace;
    std::vector<std::string> strings;
    std::vector<std::uint32_t> samples;  // IEEE single bit patterns
    std::uint64_t position_after_samples = 0;
};

struct read_file {
    file_state file;
    std::vector<std::uint32_t> pointers;
    std::vector<std::string> strings;
    std::uint64_t file_strings_end = 0;
    std::vector<read_trace> traces;
    std::optional<unsigned> unusable_data_format;  // the code that ended the file, if one did
};

// Reads the whole file through the SEG-2 reader: descriptor, file strings, then every trace's
// descriptor, strings and samples. Lets cut_short and format_error through; an unusable data
// format code ends the reading.
read_file read_whole(const std::vector<unsigned char>& bytes);
read_file read_whole(const testing::seg2_file& file);

// The string list at the input's position, as handed on.
std::vector<std::string> read_strings(input_file& in, bool byte_order_reversed);

// The format error a whole read throws, if it throws one.
std::optional<format_error> read_expecting_fatal(const std::vector<unsigned char>& bytes);

}  // namespace trimbora::seg2
