#include "run/conversion_run.h"

#include <cstdint>
#include <utility>

#include "keywords/apply_keyword_string.h"
#include "keywords/dictionary.h"
#include "run/command_line.h"
#include "run/messages.h"
#include "seg2/decode_samples.h"
#include "seg2/file_descriptor.h"
#include "seg2/string_list.h"
#include "seg2/trace_descriptor.h"
#include "segy/finish_trace.h"
#include "segy/output_file.h"
#include "segy/positions.h"
#include "segy/write_trace.h"

namespace trimbora::run {

namespace {

// Everything that lives from one file or trace to the next.
struct run_state {
    run_state(work_buffers& work, std::FILE* out, sequence_names first)
        : buffers(work), console(out), names(std::move(first)) {}

    work_buffers& buffers;
    std::FILE* console;
    sequence_names names;
    keywords::keyword_table dictionary;
    segy::headers headers;
    segy::output_file output;
    seg2::input_file input;
    seg2::file_state file;
    seg2::trace_state trace;
    seg2::string_buffer strings{};
    std::int16_t file_number = 0;
    std::int16_t shot_number = 1;
    bool reel_pending = true;
};

void apply_string_list(run_state& run) {
    seg2::read_string_list(
        run.input, run.file.byte_order_reversed, run.strings, [&](const char* text) {
            keywords::apply_keyword_string(run.dictionary, text, run.headers, run.console);
        });
}

void convert_traces(run_state& run) {
    for (std::int16_t trace_index = 0; trace_index < run.file.trace_count; ++trace_index) {
        run.headers.trace.clear_words(1, segy::pos::last_per_trace_word);
        const std::uint32_t pointer = run.buffers.trace_pointer_table[trace_index];
        // An unusable data format code ends this file; what it wrote so far stays.
        if (!seg2::read_trace_descriptor(run.input, run.file, pointer, run.trace, run.headers.trace,
                                         run.console))
            return;
        apply_string_list(run);
        seg2::seek(run.input, seg2::data_block_offset(pointer, run.trace));
        // Once the reel header is out, a trace is decoded where the output buffer will hold it
        // behind its header, which spares copying every sample once more.
        std::uint32_t* samples = run.buffers.sample_buffer.get();
        if (!run.reel_pending) {
            if (std::uint32_t* slot = segy::samples_slot(run.output, run.headers.trace.bytes.size(),
                                                         run.trace.sample_count))
                samples = slot;
        }
        seg2::decode_samples(run.input, run.file, run.trace, run.buffers.raw_buffer.get(), samples);

        const segy::stored_header_floats stored = segy::finish_trace(
            run.headers.trace, samples, run.trace.sample_count, run.file_number, run.shot_number);
        if (trace_index == run.file.trace_count - 1)
            run.shot_number = static_cast<std::int16_t>(run.shot_number + 1);
        segy::write_trace(run.output, run.headers, run.reel_pending, run.file.trace_count, samples,
                          run.trace.sample_count, run.console);
        segy::restore_header_floats(run.headers.trace, stored);
    }
}

void convert_file(run_state& run) {
    run.headers.trace.clear_words(1, segy::trace_header::word_count);
    const std::string input_name = build_input_name(run.names, run.file_number);
    if (!seg2::open_input(run.input, input_name)) {
        report_input_open_failure(run.console, input_name.c_str());
        return;
    }
    try {
        seg2::read_file_descriptor(run.input, run.file, run.buffers.trace_pointer_table.get(),
                                   run.console);
        apply_string_list(run);
        convert_traces(run);
    } catch (const seg2::cut_short&) {
        report_cut_short(run.console, input_name.c_str());
    }
    seg2::close_input(run.input);
}

int convert(int argc, const char* const* argv, work_buffers& buffers, std::FILE* console) {
    check_argument_count(argc, console);
    run_state run(buffers, console, split_first_name(argv[1], console));
    const file_sequence sequence = derive_file_sequence(run.names.first_number, argv[2], console);
    run.shot_number = derive_shot_number(argc == 4 ? argv[3] : nullptr);

    if (!segy::open_output(run.output, run.names.output_name)) fail_output_open(console);
    run.dictionary = keywords::load_keyword_table(console);

    for (std::int32_t number = sequence.first_number; number <= sequence.last_file_number;
         ++number) {
        run.file_number = static_cast<std::int16_t>(number);
        convert_file(run);
    }
    return segy::close_output(run.output) == 0 ? status::completed : status::close_failed;
}

}  // namespace

int run_conversion(int argc, const char* const* argv, work_buffers* buffers, std::FILE* console) {
    try {
        if (!buffers) fail_out_of_memory(console);
        return convert(argc, argv, *buffers, console);
    } catch (const fatal_error& fatal) {
        return fatal.status;
    }
}

}  // namespace trimbora::run
