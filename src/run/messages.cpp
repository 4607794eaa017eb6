#include "run/messages.h"

namespace trimbora::run {

namespace {
[[noreturn]] void stop(int status) {
    throw fatal_error{status};
}
}  // namespace

void fail_out_of_memory(std::FILE* console) {
    std::fputs("Unable to allocate necessary memory.\n", console);
    std::fputs("Free up memory and try again.\n", console);
    stop(status::out_of_memory);
}

void fail_usage(std::FILE* console) {
    std::fputs("Usage: trimbora first_seg2file number_of_files [shot_number]\n", console);
    stop(status::usage);
}

void fail_invalid_name(std::FILE* console, const char* first_file_name) {
    std::fprintf(console, "nom fichier seg2 %s invalide\n", first_file_name);
    stop(status::invalid_name);
}

void fail_sequence_too_long(std::FILE* console, long long last_file_number) {
    std::fprintf(console, "Last file number %lld is greater than 32767. Can not continue\n",
                 last_file_number);
    stop(status::sequence_too_long);
}

void fail_output_open(std::FILE* console) {
    std::fputs("**OUTPUT FILE OPEN FAILURE**\n     **ABORTING**\n", console);
    stop(status::output_open_failed);
}

void fail_dictionary_missing(std::FILE* console) {
    std::fputs("segy keyword file  SEGYKEYW.ORD  not found. Can not continue\n", console);
    stop(status::dictionary_missing);
}

void fail_too_many_parameters(std::FILE* console, const char* keyword, int allowed) {
    std::fprintf(console, "Too many parameters in %s keyword\n", keyword);
    std::fprintf(console, "No more than %d allowed per function\n", allowed);
    stop(status::too_many_parameters);
}

void fail_not_seg2(std::FILE* console) {
    std::fputs("Not SEG-2 data can not continue\n", console);
    stop(status::not_seg2);
}

void fail_too_many_traces(std::FILE* console, int pointer_count) {
    std::fputs("Number of traces greater than number of trace pointers.\n", console);
    std::fprintf(console, "Number of pointers = %d\n", pointer_count);
    std::fputs("Due to this inconsistency processing must stop\n", console);
    stop(status::too_many_traces);
}

void fail_negative_trace_count(std::FILE* console, int trace_count) {
    std::fprintf(console, "Number of traces %d is negative. Processing must stop\n", trace_count);
    stop(status::negative_trace_count);
}

void fail_bad_trace_block_id(std::FILE* console, std::int16_t block_id) {
    // The id is shown as read, sign-extended to 32 bits: 00 80 prints as ffff8000.
    std::fprintf(console, "Not SEG-2 data. Can not process %x\n",
                 static_cast<unsigned>(static_cast<std::int32_t>(block_id)));
    stop(status::bad_trace_block_id);
}

void fail_too_many_samples(std::FILE* console) {
    std::fputs("I'm sorry. Your data contains more samples than I can handle\n", console);
    stop(status::too_many_samples);
}

void fail_header_write(std::FILE* console) {
    std::fputs("Write failure during header write\n", console);
    stop(status::write_failed);
}

void fail_trace_write(std::FILE* console) {
    std::fputs("Write failure during trace write\n", console);
    stop(status::write_failed);
}

void report_input_open_failure(std::FILE* console, const char* input_name) {
    std::fprintf(console, "\n*** SYSTEM REPORTS ERROR OPENING FILE %s***\n", input_name);
    std::fputs("Skipping to next file number.\n", console);
}

void report_cut_short(std::FILE* console, const char* input_name) {
    std::fprintf(console, "File %s is cut short or damaged. Skipping to next file number.\n",
                 input_name);
}

void report_invalid_data_format(std::FILE* console, unsigned data_format_code) {
    std::fprintf(console, "Data type %u not available/valid\n", data_format_code);
}

void report_no_match(std::FILE* console, const char* text) {
    std::fprintf(console, "No match found for %s\n", text);
}

void report_undefined_function(std::FILE* console, int function_code) {
    std::fprintf(console, "Function %d not defined.\n", function_code);
}

}  // namespace trimbora::run
