#include "run/conversion_run.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "keywords/apply_keyword_string.h"
#include "keywords/dictionary.h"
#include "run/command_line.h"
#include "run/messages.h"
#include "seg2/seg2_reader.h"
#include "segy/finish_trace.h"
#include "segy/output_file.h"
#include "segy/positions.h"

namespace trimbora::run {

namespace {

// Everything that lives from one file or trace to the next.
struct run_state {
    run_state(work_buffers& work, std::FILE* out, sequence_names first)
        : buffers(work), console(out), names(std::move(first)) {
        reader.in.buffer = work.input_buffer.get();
        reader.in.capacity = seg2::input_buffer_size;
        reader.trace_pointers = work.trace_pointer_table.get();
        reader.raw = work.raw_buffer.get();
        output.buffer = work.output_buffer.get();
        output.capacity = segy::output_buffer_size;
        output.marks = work.output_marks.get();
    }

    work_buffers& buffers;
    std::FILE* console;
    sequence_names names;
    keywords::keyword_table dictionary;
    segy::headers headers;
    segy::output_file output;
    seg2::seg2_reader reader;
    std::int16_t file_number = 0;
    std::int16_t shot_number = 1;
    bool reel_written = false;
};

void apply_string(run_state& run, std::string_view text) {
    keywords::apply_keyword_string(
        run.dictionary, text, run.headers,
        [&](const keywords::keyword_event& event) { report_keyword_event(run.console, event); });
}

void convert_traces(run_state& run) {
    const auto on_string = [&](std::string_view text) { apply_string(run, text); };
    for (;;) {
        run.headers.trace.clear_words(1, segy::pos::last_per_trace_word);
        const seg2::trace_step step = seg2::read_next_trace_descriptor(run.reader);
        if (step == seg2::trace_step::no_more_traces) return;
        // An unusable data format code ends this file; what it wrote so far stays.
        if (step == seg2::trace_step::unknown_data_format) {
            report_invalid_data_format(run.console, run.reader.trace.data_format_code);
            return;
        }
        const std::uint32_t sample_count = run.reader.trace.sample_count;
        segy::set_sample_count(run.headers.trace, sample_count);
        seg2::read_trace_strings(run.reader, on_string);

        // Once the reel header is out, a trace is decoded where the output buffer will hold it
        // behind its header, which spares copying every sample once more.
        std::uint32_t* samples = run.buffers.sample_buffer.get();
        if (run.reel_written) {
            if (std::uint32_t* slot = segy::samples_slot(run.output, sample_count)) samples = slot;
        }
        seg2::read_trace_samples(run.reader, samples);

        const segy::trace_header on_disk = segy::finish_trace(
            run.headers.trace, samples, sample_count, run.file_number, run.shot_number);
        if (run.reader.trace_index == run.reader.file.trace_count - 1)
            run.shot_number = static_cast<std::int16_t>(run.shot_number + 1);
        if (!run.reel_written) {
            segy::set_reel_fixed_fields(run.headers.reel, on_disk, run.reader.file.trace_count,
                                        sample_count);
            segy::write_reel_header(run.output, run.headers.reel);
            run.reel_written = true;
        }
        segy::write_trace(run.output, on_disk, samples, sample_count);
    }
}

void convert_file(run_state& run) {
    run.headers.trace.clear_words(1, segy::trace_header::word_count);
    const std::string input_name = build_input_name(run.names, run.file_number);
    if (!seg2::open_seg2_file(run.reader, input_name)) {
        report_input_open_failure(run.console, input_name.c_str());
        return;
    }
    try {
        seg2::read_file_block(run.reader, [&](std::string_view text) { apply_string(run, text); });
        convert_traces(run);
    } catch (const seg2::cut_short&) {
        report_cut_short(run.console, input_name.c_str());
    }
    seg2::close_seg2_file(run.reader);
}

int convert(int argc, const char* const* argv, work_buffers& buffers, std::FILE* console) {
    check_argument_count(argc, console);
    run_state run(buffers, console, split_first_name(argv[1], console));
    const file_sequence sequence = derive_file_sequence(run.names.first_number, argv[2], console);
    run.shot_number = derive_shot_number(argc == 4 ? argv[3] : nullptr);

    if (!segy::open_output(run.output, run.names.output_name)) fail_output_open(console);
    run.dictionary = keywords::load_keyword_table();

    for (std::int32_t number = sequence.first_number; number <= sequence.last_file_number;
         ++number) {
        run.file_number = static_cast<std::int16_t>(number);
        convert_file(run);
    }
    return segy::close_output(run.output) ? status::completed : status::close_failed;
}

}  // namespace

int run_conversion(int argc, const char* const* argv, work_buffers* buffers, std::FILE* console) {
    try {
        if (!buffers) fail_out_of_memory(console);
        return convert(argc, argv, *buffers, console);
    } catch (const fatal_error& fatal) {
        return fatal.status;
    } catch (const keywords::dictionary_error& error) {
        return report_fatal(console, error);
    } catch (const seg2::format_error& error) {
        return report_fatal(console, error);
    } catch (const segy::write_error& error) {
        return report_fatal(console, error);
    }
}

}  // namespace trimbora::run
