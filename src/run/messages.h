#pragma once

#include <cstdint>
#include <cstdio>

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
inline constexpr int too_many_parameters = 9;
}  // namespace status

// Thrown after a fatal message has been printed; caught once, where the run returns its status.
struct fatal_error {
    int status;
};

// Fatal: each prints its lines and throws fatal_error with its status.
[[noreturn]] void fail_out_of_memory(std::FILE* console);
[[noreturn]] void fail_usage(std::FILE* console);
[[noreturn]] void fail_invalid_name(std::FILE* console, const char* first_file_name);
[[noreturn]] void fail_sequence_too_long(std::FILE* console, long long last_file_number);
[[noreturn]] void fail_output_open(std::FILE* console);
[[noreturn]] void fail_dictionary_missing(std::FILE* console);
[[noreturn]] void fail_too_many_parameters(std::FILE* console, const char* keyword, int allowed);
[[noreturn]] void fail_not_seg2(std::FILE* console);
[[noreturn]] void fail_too_many_traces(std::FILE* console, int pointer_count);
[[noreturn]] void fail_negative_trace_count(std::FILE* console, int trace_count);
[[noreturn]] void fail_bad_trace_block_id(std::FILE* console, std::int16_t block_id);
[[noreturn]] void fail_too_many_samples(std::FILE* console);
[[noreturn]] void fail_header_write(std::FILE* console);
[[noreturn]] void fail_trace_write(std::FILE* console);

// Reported, and the run goes on.
void report_input_open_failure(std::FILE* console, const char* input_name);
void report_cut_short(std::FILE* console, const char* input_name);
void report_invalid_data_format(std::FILE* console, unsigned data_format_code);
void report_no_match(std::FILE* console, const char* text);
void report_undefined_function(std::FILE* console, int function_code);

}  // namespace trimbora::run
