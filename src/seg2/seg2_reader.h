#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "seg2/file_descriptor.h"
#include "seg2/input_file.h"
#include "seg2/seg2_file.h"
#include "seg2/string_list.h"
#include "seg2/trace_descriptor.h"

namespace trimbora::seg2 {

// Reads one SEG-2 file in the order its blocks must be taken: the file descriptor and the file's
// strings, then per trace its descriptor, its strings and its samples. The buffers are the
// caller's, kept from file to file: `input` of `input_capacity` bytes, `trace_pointers` with room
// for max_traces, `raw` of raw_buffer_size bytes.
struct seg2_reader {
    seg2_reader(unsigned char* input, std::size_t input_capacity, std::uint32_t* pointers,
                unsigned char* raw_block)
        : in(input, input_capacity), trace_pointers(pointers), raw(raw_block) {}

    input_file in;
    std::uint32_t* trace_pointers;
    unsigned char* raw;
    file_state file;
    trace_state trace;
    std::int32_t trace_index = -1;  // the trace whose descriptor was read last
};

// The number, from 1, of the trace whose descriptor is read next: the one after trace_index,
// which counts from 0.
inline std::int32_t next_trace_number(const seg2_reader& reader) {
    return reader.trace_index + 2;
}

// False when the file cannot be opened.
bool open_seg2_file(seg2_reader& reader, const std::string& name);
void close_seg2_file(seg2_reader& reader);

// The reads below throw cut_short where the file ends too early or holds impossible lengths, and
// format_error where it is not SEG-2 data the converter can go on with.

// The file descriptor block with its trace pointers.
inline void read_file_descriptor_block(seg2_reader& reader) {
    read_file_descriptor(reader.in, reader.file, reader.trace_pointers);
    reader.trace_index = -1;
}

// Each of the file's strings, right after its descriptor block, handed to `on_string` in file
// order.
template <typename OnString>
void read_file_strings(seg2_reader& reader, OnString&& on_string) {
    read_string_list(reader.in, reader.file.byte_order_reversed, on_string);
}

// The file descriptor, then the file's strings.
template <typename OnString>
void read_file_block(seg2_reader& reader, OnString&& on_string) {
    read_file_descriptor_block(reader);
    read_file_strings(reader, on_string);
}

enum class trace_step {
    ready,                // `reader.trace` describes the trace; its strings come next
    unknown_data_format,  // the code (in `reader.trace`) is not 1 to 5: the file ends here
    no_more_traces,
};

// The next trace's descriptor block.
trace_step read_next_trace_descriptor(seg2_reader& reader);

// The strings of the trace just described, in file order.
template <typename OnString>
void read_trace_strings(seg2_reader& reader, OnString&& on_string) {
    read_string_list(reader.in, reader.file.byte_order_reversed, on_string);
}

// The samples of the trace just described, as IEEE single bit patterns, into `samples` (room for
// its sample count).
void read_trace_samples(seg2_reader& reader, std::uint32_t* samples);

}  // namespace trimbora::seg2
