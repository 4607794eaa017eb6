#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "findings/conversion_findings.h"
#include "keywords/dictionary_error.h"
#include "keywords/keyword_effect.h"
#include "seg2/format_error.h"
#include "segy/write_error.h"
#include "survey/exit_status.h"
#include "survey/walk_events.h"
#include "words/fixed_texts.h"

// Every text the converter prints and every exit status it ends with. All of it goes to standard
// output; a fatal message is followed by the end of the run with its status. What it says of an
// input is built in src/words, which trimbora-strings quotes.
namespace trimbora::run {

// The statuses, from the walk's one table of how a run ends.
namespace status {
using survey::exit_status;
using survey::run_end;
inline constexpr int completed = exit_status(run_end::completed);
inline constexpr int close_failed = exit_status(run_end::close_failed);
inline constexpr int out_of_memory = exit_status(run_end::out_of_memory);
// Whatever else escapes the run ends it as running out of memory does.
inline constexpr int unexpected_failure = exit_status(run_end::out_of_memory);
inline constexpr int usage = exit_status(run_end::usage);
inline constexpr int sequence_too_long = exit_status(run_end::sequence_too_long);
inline constexpr int invalid_name = exit_status(run_end::invalid_name);
inline constexpr int output_open_failed = exit_status(run_end::output_open_failed);
inline constexpr int write_failed = exit_status(run_end::write_failed);
inline constexpr int dictionary_missing = exit_status(run_end::dictionary_missing);
inline constexpr int nothing_converted = exit_status(run_end::nothing_converted);
inline constexpr int too_many_parameters = exit_status(run_end::too_many_parameters);
inline constexpr int not_seg2 = exit_status(run_end::not_seg2);
inline constexpr int bad_trace_block_id = exit_status(run_end::bad_trace_block_id);
inline constexpr int too_many_samples = exit_status(run_end::too_many_samples);
}  // namespace status

// Thrown after a fatal message has been printed; caught once, where the run decides what becomes
// of its output and returns its status.
struct fatal_error {
    int status;
    survey::run_end end;
};

// Thrown where the run notices that a signal asked it to stop; caught once, where the run decides
// what becomes of its output.
struct interrupted {
    int signal_number;
};

// Fatal: each prints its lines and throws fatal_error with its status.
[[noreturn]] void fail_out_of_memory(std::FILE* console);
[[noreturn]] void fail_usage(std::FILE* console);
[[noreturn]] void fail_invalid_name(std::FILE* console, const char* first_file_name);
[[noreturn]] void fail_sequence_too_long(std::FILE* console, long long last_file_number);
[[noreturn]] void fail_output_is_input(std::FILE* console, const std::string& output_name);
[[noreturn]] void fail_output_open(std::FILE* console, const std::string& output_name,
                                   int error_number);

// What escapes a run: memory that runs out after the work buffers were had gets their two lines,
// any other failure one line naming it; each gives the status the run ends with.
int report_out_of_memory(std::FILE* console);
int report_unexpected_failure(std::FILE* console, const char* what);

// `trimbora --help` and `trimbora --version`.
int print_help(std::FILE* console);
int print_version(std::FILE* console);

// What the layers below report when the run cannot go on: each prints its lines and gives the
// status the run ends with.
// A missing dictionary is also told where the installed one is and how to write one, with the
// run's own first name and count.
int report_fatal(std::FILE* console, const keywords::dictionary_error& error,
                 std::string_view first_name = "FIRST", std::string_view count = "COUNT");
// The fixed lines of a SEG-2 fault; report_stop puts the input's reason line before them.
int report_fatal(std::FILE* console, const seg2::format_error& error);
int report_stop(std::FILE* console, const survey::run_stop& stop);
int report_fatal(std::FILE* console, const segy::write_error& error,
                 const std::string& output_name);

// At the end of a sequence that wrote traces, before anything else printed there: one "Warning: "
// line per kind of value written wrong, in the order first met.
void report_warnings(std::FILE* console, const std::vector<findings::conversion_finding>& found);

// The last line of a run that wrote no trace; gives its status.
int report_nothing_converted(std::FILE* console, const std::string& output_name);

// What became of the output of a run that did not end well (words::output_fate).
using output_fate = words::output_fate;
// After a write or close failure.
void report_output_fate(std::FILE* console, const std::string& output_name, output_fate fate);
// The last line of a run that a signal stopped; earlier lines are flushed first.
void report_interrupted(std::FILE* console, const std::string& output_name, output_fate fate);
// A complete conversion that could not take the output's name; gives status 6.
int report_rename_failure(std::FILE* console, const std::string& temporary_name,
                          const std::string& output_name, int error_number);
// The output's name and the system's reason, for a failure with no fixed text of its own.
void report_output_reason(std::FILE* console, const std::string& output_name, int error_number);

// Reported, and the run goes on. Each message about an input begins with its reason line, the
// input's name and what was wrong with it.
void report_input_open_failure(std::FILE* console, const survey::missing_file& missing);
void report_cut_short(std::FILE* console, const survey::cut_short_file& cut);
void report_invalid_data_format(std::FILE* console, const survey::unknown_data_format& unknown);
void report_invalid_data_format(std::FILE* console, unsigned data_format_code);
void report_no_match(std::FILE* console, std::string_view text);
void report_undefined_function(std::FILE* console, int function_code);
// What the converter says of a string's keyword events: a string no row met, and a row met whose
// function code is undefined. In line: nearly every event says nothing.
inline void report_keyword_event(std::FILE* console, const keywords::keyword_event& event) {
    if (!event.row)
        report_no_match(console, event.text);
    else if (event.effect->undefined_function)
        report_undefined_function(console, event.row->function_code);
}

}  // namespace trimbora::run
