#include "run/conversion_run.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "keywords/apply_keyword_string.h"
#include "keywords/dictionary.h"
#include "platform/files.h"
#include "run/command_line.h"
#include "run/messages.h"
#include "run/run_report.h"
#include "seg2/seg2_reader.h"
#include "segy/finish_trace.h"
#include "segy/output_file.h"
#include "segy/positions.h"

namespace trimbora::run {

namespace {

// Everything that lives from one file or trace to the next.
struct run_state {
    run_state(work_buffers& work, std::FILE* out, run_report& account, sequence_names first)
        : buffers(work), console(out), report(account), names(std::move(first)) {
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
    run_report& report;
    sequence_names names;
    keywords::keyword_table dictionary;
    segy::headers headers;
    segy::output_file output;
    seg2::seg2_reader reader;
    segy::file_trace_start file_start;
    std::int16_t file_number = 0;
    std::int16_t shot_number = 1;
    bool reel_written = false;
};

void apply_string(run_state& run, std::string_view text) {
    keywords::apply_keyword_string(
        run.dictionary, text, run.headers,
        [&](const keywords::keyword_event& event) { report_keyword_event(run.console, event); });
}

// True when every trace of the file was converted.
bool convert_traces(run_state& run) {
    const auto on_string = [&](std::string_view text) { apply_string(run, text); };
    for (;;) {
        segy::start_trace(run.headers.trace, run.file_start);
        const seg2::trace_step step = seg2::read_next_trace_descriptor(run.reader);
        if (step == seg2::trace_step::no_more_traces) return true;
        // An unusable data format code ends this file; what it wrote so far stays.
        if (step == seg2::trace_step::unknown_data_format) {
            report_invalid_data_format(run.console, run.reader.trace.data_format_code);
            return false;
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
        if (!run.reel_written) {
            segy::set_reel_fixed_fields(run.headers.reel, on_disk, run.reader.file.trace_count,
                                        sample_count);
            segy::write_reel_header(run.output, run.headers.reel);
            run.reel_written = true;
        }
        segy::write_trace(run.output, on_disk, samples, sample_count);
        ++run.report.traces_written;
    }
}

// Counts the file by what came of it, however its reading ended.
struct file_account {
    run_state& run;
    std::uint64_t traces_before = run.report.traces_written;
    bool whole = false;
    ~file_account() {
        const bool wrote = run.report.traces_written > traces_before;
        if (!wrote)
            ++run.report.files_skipped;
        else if (whole)
            ++run.report.files_converted;
        else
            ++run.report.files_cut_short;
    }
};

void convert_file(run_state& run) {
    segy::start_file(run.headers.trace);
    const std::string input_name = build_input_name(run.names, run.file_number);
    if (!seg2::open_seg2_file(run.reader, input_name)) {
        ++run.report.files_missing;
        report_input_open_failure(run.console, input_name.c_str());
        return;
    }
    file_account account{run};
    try {
        seg2::read_file_block(run.reader, [&](std::string_view text) { apply_string(run, text); });
        segy::keep_file_start(run.file_start, run.headers.trace);
        account.whole = convert_traces(run);
    } catch (const seg2::cut_short&) {
        report_cut_short(run.console, input_name.c_str());
    }
    seg2::close_seg2_file(run.reader);
    // Every file that wrote a trace is a shot of its own, however its reading ended.
    if (run.report.traces_written > account.traces_before)
        run.shot_number = static_cast<std::int16_t>(run.shot_number + 1);
}

// An output that is one of the inputs would be emptied before it is read: refused when its name
// is an input's name, or when it exists and is the same file as an input that exists.
void refuse_output_among_inputs(const run_state& run, const file_sequence& sequence) {
    const std::string& output = run.names.output_name;
    platform::file_id output_file;
    const bool output_exists = platform::identify_file(output, output_file);
    for (std::int32_t number = sequence.first_number; number <= sequence.last_file_number;
         ++number) {
        const std::string input = build_input_name(run.names, number);
        platform::file_id input_file;
        if (input == output || (output_exists && platform::identify_file(input, input_file) &&
                                input_file == output_file))
            fail_output_is_input(run.console, output);
    }
}

int convert(int argc, const char* const* argv, work_buffers& buffers, std::FILE* console,
            run_report& report) {
    run_state run(buffers, console, report, split_first_name(argv[1], console));
    report.output_name = run.names.output_name;
    const file_sequence sequence = derive_file_sequence(run.names.first_number, argv[2], console);
    run.shot_number = derive_shot_number(argc == 4 ? argv[3] : nullptr);

    refuse_output_among_inputs(run, sequence);
    // The dictionary first: a run it stops leaves an existing output as it was.
    run.dictionary = keywords::load_keyword_table();
    if (!segy::open_output(run.output, run.names.output_name))
        fail_output_open(console, run.names.output_name, run.output.error_number);
    report.output_opened = true;

    for (std::int32_t number = sequence.first_number; number <= sequence.last_file_number;
         ++number) {
        run.file_number = static_cast<std::int16_t>(number);
        convert_file(run);
    }
    try {
        if (!segy::close_output(run.output)) return status::close_failed;
    } catch (const segy::write_error& error) {
        return report_fatal(console, error, run.names.output_name);
    }
    if (report.traces_written == 0) return report_nothing_converted(console, run.names.output_name);
    return status::completed;
}

int convert_or_report(int argc, const char* const* argv, work_buffers& buffers, std::FILE* console,
                      run_report& report) {
    try {
        return convert(argc, argv, buffers, console, report);
    } catch (const fatal_error& fatal) {
        return fatal.status;
    } catch (const keywords::dictionary_error& error) {
        return report_fatal(console, error);
    } catch (const seg2::format_error& error) {
        return report_fatal(console, error);
    } catch (const segy::write_error& error) {
        return report_fatal(console, error, report.output_name);
    }
}

bool asks_for(int argc, const char* const* argv, std::string_view option) {
    return argc == 2 && argv[1] == option;
}

}  // namespace

int run_conversion(int argc, const char* const* argv, work_buffers* buffers, std::FILE* console,
                   std::FILE* summary) {
    if (asks_for(argc, argv, "--help")) return print_help(console);
    if (asks_for(argc, argv, "--version")) return print_version(console);
    try {
        if (!buffers) fail_out_of_memory(console);
        check_argument_count(argc, console);
    } catch (const fatal_error& fatal) {
        return fatal.status;
    }
    run_report report;
    const int status = convert_or_report(argc, argv, *buffers, console, report);
    if (summary) print_run_summary(summary, report, status);
    return status;
}

}  // namespace trimbora::run
