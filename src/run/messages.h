#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "keywords/dictionary_error.h"
#include "keywords/keyword_effect.h"
#include "seg2/format_error.h"
#include "segy/write_error.h"

// Every text the converter prints and every exit status it ends with. All of it goes to standard
// output; a fatal message is followed by the end of the run with its status.
namespace trimbora::run {

namespace status {
inline constexpr int completed = 0;
inline constexpr int close_failed = -1;
inline constexpr int out_of_memory = -1;
inline constexpr int usage = 1;
inline constexpr int not_seg2 = 1;
inline constexpr int too_many_traces = 1;
inline constexpr int negative_trace_count = 1;
inline constexpr int sequence_too_long = 1;
inline constexpr int invalid_name = 2;
inline constexpr int output_open_failed = 3;
inline constexpr int bad_trace_block_id = 4;
inline constexpr int too_many_samples = 5;
inline constexpr int write_failed = 6;
inline constexpr int dictionary_missing = 7;
inline constexpr int nothing_converted = 8;
inline constexpr int too_many_parameters = 9;
}  // namespace status

// Thrown after a fatal message has been printed; caught once, where the run returns its status.
struct fatal_error {
    int status;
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

// `trimbora --help` and `trimbora --version`.
int print_help(std::FILE* console);
int print_version(std::FILE* console);

// What the layers below report when the run cannot go on: each prints its lines and gives the
// status the run ends with.
// A missing dictionary is also told where the installed one is and how to write one, with the
// run's own first name and count.
int report_fatal(std::FILE* console, const keywords::dictionary_error& error,
                 std::string_view first_name = "FIRST", std::string_view count = "COUNT");
int report_fatal(std::FILE* console, const seg2::format_error& error);
int report_fatal(std::FILE* console, const segy::write_error& error,
                 const std::string& output_name);

// The last line of a run that wrote no trace; gives its status.
int report_nothing_converted(std::FILE* console, const std::string& output_name);

// What became of the output of a run that did not end well: the existing file kept, no file
// made, or a file written in place holding part of the conversion.
enum class output_fate : std::uint8_t { left_as_it_was, not_written, partial };
// After a write or close failure.
void report_output_fate(std::FILE* console, const std::string& output_name, output_fate fate);
// The last line of a run that a signal stopped; earlier lines are flushed first.
void report_interrupted(std::FILE* console, const std::string& output_name, output_fate fate);
// A complete conversion that could not take the output's name; gives status 6.
int report_rename_failure(std::FILE* console, const std::string& temporary_name,
                          const std::string& output_name, int error_number);
// The output's name and the system's reason, for a failure with no fixed text of its own.
void report_output_reason(std::FILE* console, const std::string& output_name, int error_number);

// Reported, and the run goes on.
void report_input_open_failure(std::FILE* console, const char* input_name);
void report_cut_short(std::FILE* console, const char* input_name);
void report_invalid_data_format(std::FILE* console, unsigned data_format_code);
void report_no_match(std::FILE* console, std::string_view text);
void report_undefined_function(std::FILE* console, int function_code);
// What the converter says of a string's keyword events: a string no row met, and a row met whose
// function code is undefined.
void report_keyword_event(std::FILE* console, const keywords::keyword_event& event);

}  // namespace trimbora::run
