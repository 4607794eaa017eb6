#include "seg2/seg2_reading.h"

#include "run/messages.h"
#include "seg2/decode_samples.h"
#include "seg2/file_descriptor.h"
#include "seg2/string_list.h"
#include "seg2/trace_descriptor.h"
#include "segy/positions.h"

namespace trimbora::seg2 {

opened_fixture::opened_fixture(const std::vector<unsigned char>& bytes) {
    testing::write_bytes(dir / "1001.dat", bytes);
    if (!open_input(in, (dir / "1001.dat").string())) throw std::runtime_error("cannot open");
}

std::vector<std::string> read_strings(input_file& in, bool byte_order_reversed) {
    std::vector<std::string> texts;
    string_buffer buffer{};
    read_string_list(in, byte_order_reversed, buffer,
                     [&](const char* text) { texts.emplace_back(text); });
    return texts;
}

read_file read_whole(const std::vector<unsigned char>& bytes, std::FILE* console) {
    opened_fixture fixture(bytes);
    run::work_buffers buffers;
    if (!run::allocate_work_buffers(buffers)) throw std::bad_alloc();
    read_file result;
    read_file_descriptor(fixture.in, result.file, buffers.trace_pointer_table.get(), console);
    result.pointers.assign(buffers.trace_pointer_table.get(),
                           buffers.trace_pointer_table.get() +
                               (result.file.trace_count > 0 ? result.file.trace_count : 0));
    result.strings = read_strings(fixture.in, result.file.byte_order_reversed);
    result.file_strings_end = position(fixture.in);
    segy::trace_header header;
    for (std::int16_t t = 0; t < result.file.trace_count; ++t) {
        read_trace trace;
        if (!read_trace_descriptor(fixture.in, result.file, result.pointers[t], trace.trace, header,
                                   console)) {
            result.ended_by_data_format = true;
            break;
        }
        trace.word_58 = header.word(segy::pos::sample_count);
        trace.strings = read_strings(fixture.in, result.file.byte_order_reversed);
        seek(fixture.in, data_block_offset(result.pointers[t], trace.trace));
        decode_samples(fixture.in, result.file, trace.trace, buffers.raw_buffer.get(),
                       buffers.sample_buffer.get());
        trace.samples.assign(buffers.sample_buffer.get(),
                             buffers.sample_buffer.get() + trace.trace.sample_count);
        trace.position_after_samples = position(fixture.in);
        result.traces.push_back(std::move(trace));
    }
    return result;
}

read_file read_whole(const testing::seg2_file& file, std::FILE* console) {
    return read_whole(testing::build_seg2(file), console);
}

fatal_outcome read_expecting_fatal(const std::vector<unsigned char>& bytes) {
    testing::captured_console console;
    fatal_outcome outcome;
    try {
        read_whole(bytes, console.stream);
    } catch (const run::fatal_error& fatal) {
        outcome.status = fatal.status;
    }
    outcome.console = console.text();
    return outcome;
}

}  // namespace trimbora::seg2
