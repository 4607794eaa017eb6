/*
 * Puts fixture bytes through the converter's reader by way of a temporary file and gathers what it
 * delivers into plain values that outlive the reader. The byte-vector form of read_whole does the
 * work; the other form builds the bytes first, and read_expecting_fatal turns a thrown
 * format_error into a return value. File block, trace descriptor, strings and samples must be read
 * in that order, because they share one input position and the reader's current trace.
 */
#include "seg2/seg2_reading.h"

#include "seg2/format_error.h"
#include "seg2/seg2_reader.h"

namespace trimbora::seg2 {

opened_fixture::opened_fixture(const std::vector<unsigned char>& bytes) {
    testing::write_bytes(dir / "1001.dat", bytes);
    if (!open_input(in, (dir / "1001.dat").string())) throw std::runtime_error("cannot open");
}

std::vector<std::string> read_strings(input_file& in, bool byte_order_reversed) {
    std::vector<std::string> texts;
    // Each text is a view into the input buffer, which later reads overwrite, so it is copied as
    // it arrives.
    read_string_list(in, byte_order_reversed,
                     [&](std::string_view text) { texts.emplace_back(text); });
    return texts;
}

read_file read_whole(const std::vector<unsigned char>& bytes) {
    testing::temp_dir dir;
    testing::write_bytes(dir / "1001.dat", bytes);
    testing::seg2_reader_buffers buffers;
    seg2_reader reader = testing::make_reader(buffers);
    if (!open_seg2_file(reader, (dir / "1001.dat").string()))
        throw std::runtime_error("cannot open");

    read_file result;
    read_file_block(reader, [&](std::string_view text) { result.strings.emplace_back(text); });
    result.file = reader.file;
    // The pointers are copied because their storage goes away with the buffers on return. A
    // negative trace count gives an empty list instead of a range that ends before it starts.
    result.pointers.assign(
        reader.trace_pointers,
        reader.trace_pointers + (result.file.trace_count > 0 ? result.file.trace_count : 0));
    // Taken before the first descriptor is read, since that moves the input away from the end of
    // the file strings.
    result.file_strings_end = position(reader.in);
    for (;;) {
        const trace_step step = read_next_trace_descriptor(reader);
        if (step == trace_step::no_more_traces) break;
        // The trace with the unusable code is not added; those read before it stay in the result.
        if (step == trace_step::unknown_data_format) {
            result.unusable_data_format = reader.trace.data_format_code;
            break;
        }
        read_trace trace;
        trace.trace = reader.trace;
        read_trace_strings(reader,
                           [&](std::string_view text) { trace.strings.emplace_back(text); });
        read_trace_samples(reader, buffers.samples.data());
        // The sample buffer is reused by the next trace, so exactly sample_count values are copied
        // out now.
        trace.samples.assign(buffers.samples.data(),
                             buffers.samples.data() + trace.trace.sample_count);
        trace.position_after_samples = position(reader.in);
        result.traces.push_back(std::move(trace));
    }
    return result;
}

read_file read_whole(const testing::seg2_file& file) {
    return read_whole(testing::build_seg2(file));
}

std::optional<format_error> read_expecting_fatal(const std::vector<unsigned char>& bytes) {
    try {
        read_whole(bytes);
    } catch (const format_error& error) {
        return error;
    }
    return std::nullopt;
}

}  // namespace trimbora::seg2
