/*
 * Steps through the traces of an open file by advancing trace_index over the pointer table. The
 * file descriptor must be read after opening and before the first step, since the trace count and
 * pointers come from it.
 */
#include "seg2/seg2_reader.h"

#include "seg2/decode_samples.h"

namespace trimbora::seg2 {

bool open_seg2_file(seg2_reader& reader, const std::string& name) {
    reader.trace_index = -1;
    return open_input(reader.in, name);
}

void close_seg2_file(seg2_reader& reader) {
    close_input(reader.in);
}

trace_step read_next_trace_descriptor(seg2_reader& reader) {
    if (reader.trace_index + 1 >= reader.file.trace_count) return trace_step::no_more_traces;
    // Advanced before the read, so a trace whose descriptor fails still counts as taken. With 3
    // traces, index 2 is the last.
    ++reader.trace_index;
    const std::uint32_t pointer = reader.trace_pointers[reader.trace_index];
    if (!read_trace_descriptor(reader.in, reader.file, pointer, reader.trace))
        return trace_step::unknown_data_format;
    return trace_step::ready;
}

void read_trace_samples(seg2_reader& reader, std::uint32_t* samples) {
    const std::uint32_t pointer = reader.trace_pointers[reader.trace_index];
    // Seeks by the descriptor's own size, so the samples are found even if the trace's strings
    // were not read. Needs a trace already described, as an index of -1 has no pointer.
    seek(reader.in, data_block_offset(pointer, reader.trace));
    decode_samples(reader.in, reader.file, reader.trace, reader.raw, samples);
}

}  // namespace trimbora::seg2
