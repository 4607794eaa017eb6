#include "run/conversion_run.h"

#include <sys/stat.h>

#include <cstdint>
#include <string_view>

#include "keywords/dictionary.h"
#include "run/command_line.h"
#include "run/messages.h"
#include "run/run_report.h"
#include "segy/output_file.h"
#include "survey/survey_walk.h"

namespace trimbora::run {

namespace {

// The converter's side of the walk: it writes what the walk completes and says what it meets.
struct conversion_observer {
    conversion_observer(work_buffers& work, std::FILE* out, run_report& account)
        : console(out),
          report(account),
          output(work.output_buffer.get(), segy::output_buffer_size, work.output_marks.get()) {}

    std::FILE* console;
    run_report& report;
    segy::output_file output;
    int stop_status = status::completed;  // of the fault that stopped the run

    void file_begins(const survey::file_place&) {}
    void file_missing(const survey::missing_file& missing) {
        ++report.files_missing;
        report_input_open_failure(console, missing);
    }
    void string_read(const survey::string_read&) {}
    void keyword_applied(const keywords::keyword_event& event) {
        report_keyword_event(console, event);
    }
    void file_start_kept() {}
    void trace_begins() {}
    void trace_described(const survey::described_trace&) {}
    // Once the reel header is out, a trace is decoded where the output buffer will hold it behind
    // its header, which spares copying every sample once more.
    std::uint32_t* samples_place(std::uint32_t sample_count) {
        return segy::samples_slot(output, sample_count);
    }
    void reel_header_ready(const survey::reel_ready& ready) {
        segy::write_reel_header(output, ready.reel);
    }
    void trace_finished(const survey::finished_trace& trace) {
        segy::write_trace(output, trace.written, trace.samples, trace.sample_count);
        ++report.traces_written;
    }
    void file_cut_short(const survey::cut_short_file& cut) { report_cut_short(console, cut); }
    // An unusable data format code ends this file; what it wrote so far stays.
    void data_format_unknown(const survey::unknown_data_format& unknown) {
        report_invalid_data_format(console, unknown);
    }
    // A stopping fault keeps what was written, as far as the file takes it.
    bool run_stopped(const survey::run_stop& stop) {
        stop_status = report_stop(console, stop);
        return false;
    }
    // Counts the file by what came of it, however its reading ended; one whose reading the
    // output's failure broke off is no fault of the file's.
    void file_ended(const survey::file_end& end) {
        if (end.broken_off) return;
        if (end.traces_written == 0)
            ++report.files_skipped;
        else if (end.whole)
            ++report.files_converted;
        else
            ++report.files_cut_short;
    }
};

// The traces before the first record the file did not take whole are what the output holds.
void count_whole_traces(run_report& report, const segy::write_error& error) {
    const std::uint64_t whole = error.trace_number == 0 ? 0 : error.trace_number - 1;
    if (whole < report.traces_written) report.traces_written = whole;
}

// An output that is one of the inputs would be emptied before it is read: refused when its name
// is an input's name, or when it exists and is the same file as an input that exists.
void refuse_output_among_inputs(const sequence_names& names, const file_sequence& sequence,
                                std::FILE* console) {
    const std::string& output = names.output_name;
    struct stat output_file {};
    const bool output_exists = ::stat(output.c_str(), &output_file) == 0;
    for (std::int32_t number = sequence.first_number; number <= sequence.last_file_number;
         ++number) {
        const std::string input = build_input_name(names, number);
        struct stat input_file {};
        if (input == output ||
            (output_exists && ::stat(input.c_str(), &input_file) == 0 &&
             input_file.st_dev == output_file.st_dev && input_file.st_ino == output_file.st_ino))
            fail_output_is_input(console, output);
    }
}

int convert(int argc, const char* const* argv, work_buffers& buffers, std::FILE* console,
            run_report& report) {
    survey::survey_plan plan;
    plan.names = split_first_name(argv[1], console);
    report.output_name = plan.names.output_name;
    plan.sequence = derive_file_sequence(plan.names.first_number, argv[2], console);
    plan.first_shot_number = derive_shot_number(argc == 4 ? argv[3] : nullptr);

    refuse_output_among_inputs(plan.names, plan.sequence, console);
    // The dictionary first: a run it stops leaves an existing output as it was.
    const keywords::keyword_table dictionary = keywords::load_keyword_table();
    plan.dictionary = &dictionary;
    conversion_observer observer(buffers, console, report);
    if (!segy::open_output(observer.output, plan.names.output_name))
        fail_output_open(console, plan.names.output_name, observer.output.error_number);
    report.output_opened = true;

    const survey::walk_result walked =
        survey::walk_survey(plan,
                            {buffers.input_buffer.get(), buffers.trace_pointer_table.get(),
                             buffers.raw_buffer.get(), buffers.sample_buffer.get()},
                            observer);
    if (walked.stop) return observer.stop_status;
    try {
        if (!segy::close_output(observer.output)) return status::close_failed;
    } catch (const segy::write_error& error) {
        count_whole_traces(report, error);
        return report_fatal(console, error, plan.names.output_name);
    }
    if (walked.end == survey::run_end::nothing_converted)
        return report_nothing_converted(console, plan.names.output_name);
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
    } catch (const segy::write_error& error) {
        count_whole_traces(report, error);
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
