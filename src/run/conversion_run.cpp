#include "run/conversion_run.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "findings/conversion_findings.h"
#include "keywords/dictionary.h"
#include "platform/files.h"
#include "platform/finish_staged_output.h"
#include "platform/interrupts.h"
#include "platform/staged_output.h"
#include "run/command_line.h"
#include "run/messages.h"
#include "run/run_report.h"
#include "segy/output_file.h"
#include "survey/survey_walk.h"

namespace trimbora::run {

namespace {

// Where the run may stop for a signal: between records, and after each message, whose write a
// signal may have broken off.
void stop_if_interrupted() {
    if (const int signal_number = platform::pending_interrupt()) throw interrupted{signal_number};
}

// The converter's side of the walk: it writes what the walk completes and says what it meets.
struct conversion_observer {
    conversion_observer(work_buffers& work, std::FILE* out, run_report& account)
        : console(out),
          report(account),
          output(work.output_buffer.get(), segy::output_buffer_size, work.output_marks.get(),
                 segy::output_buffer_count) {}

    std::FILE* console;
    run_report& report;
    segy::output_file output;
    findings::conversion_watch watch;  // what it writes wrong, said at the end of the sequence
    bool output_stopped = false;       // by the output's failure or a signal, not by an input
    survey::run_end stop_end = survey::run_end::completed;  // of the input's fault that stopped it

    // Runs a step that writes or may stop for a signal, noting that the run ends there.
    template <typename Step>
    void stopping_step(Step step) {
        try {
            step();
        } catch (...) {
            output_stopped = true;
            throw;
        }
    }

    void file_begins(const survey::file_place&) {
        findings::watch_file_begins(watch);
        stopping_step([] { stop_if_interrupted(); });
    }
    void file_missing(const survey::missing_file& missing) {
        ++report.files_missing;
        report_input_open_failure(console, missing);
    }
    void string_read(const survey::string_read&) {}
    void keyword_applied(const keywords::keyword_event& event) {
        findings::watch_keyword(watch, event);
        report_keyword_event(console, event);
        stopping_step([] { stop_if_interrupted(); });
    }
    void file_start_kept() { findings::watch_file_start_kept(watch); }
    void trace_begins() { findings::watch_trace_begins(watch); }
    void trace_described(const survey::described_trace&) {}
    // Once the reel header is out, a trace is decoded where the output buffer will hold it behind
    // its header, which spares copying every sample once more.
    std::uint32_t* samples_place(std::uint32_t sample_count) {
        std::uint32_t* place = nullptr;
        stopping_step([&] { place = segy::samples_slot(output, sample_count); });
        return place;
    }
    void reel_header_ready(const survey::reel_ready& ready) {
        report.output_touched = true;
        stopping_step([&] { segy::write_reel_header(output, ready.reel); });
    }
    void trace_finished(const survey::finished_trace& trace) {
        stopping_step([&] {
            segy::write_trace(output, trace.written, trace.samples, trace.sample_count);
            ++report.traces_written;
            findings::watch_trace_written(watch, trace.file_name, trace.written,
                                          trace.sample_count);
            stop_if_interrupted();
        });
    }
    void file_cut_short(const survey::cut_short_file& cut) { report_cut_short(console, cut); }
    // An unusable data format code ends this file; what it wrote so far stays.
    void data_format_unknown(const survey::unknown_data_format& unknown) {
        report_invalid_data_format(console, unknown);
    }
    // A stopping fault keeps what was written, as far as the file takes it.
    bool run_stopped(const survey::run_stop& stop) {
        report_stop(console, stop);
        stop_end = stop.end;
        return false;
    }
    // Counts the file by what came of it, however its reading ended.
    void file_ended(const survey::file_end& end) {
        if (output_stopped) return;
        if (end.traces_written == 0)
            ++report.files_skipped;
        else if (end.whole)
            ++report.files_converted;
        else
            ++report.files_cut_short;
    }
};

// An output that is one of the inputs would be emptied before it is read: refused when its name
// is an input's name, or when it exists and is the same file as an input that exists.
void refuse_output_among_inputs(const sequence_names& names, const file_sequence& sequence,
                                std::FILE* console) {
    const std::string& output = names.output_name;
    platform::file_id output_file;
    const bool output_exists = platform::identify_file(output, output_file);
    for (std::int32_t number = sequence.first_number; number <= sequence.last_file_number;
         ++number) {
        const std::string input = build_input_name(names, number);
        platform::file_id input_file;
        if (input == output || (output_exists && platform::identify_file(input, input_file) &&
                                input_file == output_file))
            fail_output_is_input(console, output);
    }
}

// Opens the output under a temporary name beside it (see platform/staged_output.h).
void open_output(segy::output_file& output, const std::string& name,
                 platform::staged_output& staged, std::FILE* console, run_report& report) {
    staged = platform::open_staged_output(name);
    if (staged.descriptor < 0) {
        // A FIFO written in place waits in the open for its reader; a signal ends the wait.
        stop_if_interrupted();
        fail_output_open(console, name, staged.error_number);
    }
    segy::attach_output(output, staged.descriptor, name);
    staged.descriptor = -1;  // the output closes it
    report.output_opened = true;
}

// The files in turn, then the final flush and close. A fatal fault of an input ends the files,
// but what was converted before it is still flushed and kept, so a write failure at that flush
// is reported after the fault.
survey::run_end convert(int argc, const char* const* argv, work_buffers& buffers,
                        std::FILE* console, run_report& report, platform::staged_output& staged) {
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
    open_output(observer.output, plan.names.output_name, staged, console, report);

    const survey::walk_result walked =
        survey::walk_survey(plan, survey::lend(buffers.walk), observer);
    const survey::run_end end = walked.stop ? observer.stop_end : survey::run_end::completed;
    stop_if_interrupted();
    if (walked.end == survey::run_end::completed) report_warnings(console, observer.watch.found);
    if (!segy::close_output(observer.output)) {
        report_output_reason(console, plan.names.output_name, observer.output.error_number);
        return survey::run_end::close_failed;
    }
    if (end != survey::run_end::completed) return end;
    if (walked.end != survey::run_end::nothing_converted) return survey::run_end::completed;
    report_nothing_converted(console, plan.names.output_name);
    return survey::run_end::nothing_converted;
}

// Also counts what the output holds of this run: only a file written in place holds any of it.
output_fate fate_of_failed_output(const platform::staged_output& staged, run_report& report) {
    if (staged.in_place && report.output_touched) {
        report.traces_in_output = std::min(report.traces_written, report.whole_traces_taken);
        return output_fate::partial;
    }
    report.traces_in_output = 0;
    return staged.existed ? output_fate::left_as_it_was : output_fate::not_written;
}

// Decides what becomes of the output once the run has ended as `end` says: it takes the output's
// name, or it is removed and the existing file stays as it was. Gives the run's status.
int settle_output(platform::staged_output& staged, survey::run_end end, int signal_number,
                  std::FILE* console, run_report& report) {
    if (signal_number == 0 && report.output_opened) signal_number = platform::pending_interrupt();
    const bool any_record = report.traces_written > 0;
    if (signal_number != 0) {
        platform::finish_staged_output(staged, false, any_record);
        report.fate = fate_of_failed_output(staged, report);
        report_interrupted(console, report.output_name, report.fate);
        report.interrupted_by = signal_number;
        return 128 + signal_number;
    }
    const int status = survey::exit_status(end);
    if (!report.output_opened) return status;
    platform::finished_output finished =
        platform::finish_staged_output(staged, survey::keeps_output(end), any_record);
    switch (finished.end) {
        case platform::staged_end::discarded:
            report.fate = fate_of_failed_output(staged, report);
            report_output_fate(console, report.output_name, report.fate);
            return status;
        case platform::staged_end::kept_in_temporary:
            report.fate = output_fate::left_as_it_was;
            report.kept_in = std::move(finished.kept_in);
            return report_rename_failure(console, report.kept_in, staged.target_path,
                                         finished.error_number);
        case platform::staged_end::failed:
            report.fate = fate_of_failed_output(staged, report);
            report_output_reason(console, report.output_name, finished.error_number);
            report_output_fate(console, report.output_name, report.fate);
            return status::write_failed;
        case platform::staged_end::committed:
            break;
    }
    report.replaced = any_record || !staged.existed;
    report.traces_in_output = report.traces_written;
    return status;
}

int convert_or_report(int argc, const char* const* argv, work_buffers& buffers, std::FILE* console,
                      run_report& report) {
    platform::staged_output staged;
    survey::run_end end = survey::run_end::completed;
    int signal_number = 0;
    try {
        end = convert(argc, argv, buffers, console, report, staged);
    } catch (const fatal_error& fatal) {
        end = fatal.end;
    } catch (const keywords::dictionary_error& error) {
        report_fatal(console, error, argv[1], argv[2]);
        end = survey::end_of(error.fault);
    } catch (const segy::write_error& error) {
        // A write that a stopping signal broke off is the signal's, not a failure of the disk.
        if (platform::pending_interrupt() == 0) {
            report_fatal(console, error, report.output_name);
            end = survey::run_end::write_failed;
        }
        report.whole_traces_taken = error.trace_number == 0 ? 0 : error.trace_number - 1;
    } catch (const interrupted& stop) {
        signal_number = stop.signal_number;
    }
    return settle_output(staged, end, signal_number, console, report);
}

bool asks_for(int argc, const char* const* argv, std::string_view option) {
    return argc == 2 && argv[1] == option;
}

}  // namespace

int run_conversion(int argc, const char* const* argv, work_buffers* buffers, std::FILE* console,
                   std::FILE* summary, int* ended_by_signal) {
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
    if (ended_by_signal) *ended_by_signal = report.interrupted_by;
    return status;
}

}  // namespace trimbora::run
