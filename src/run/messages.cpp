#include "run/messages.h"
#include "platform/version.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/error_text.h"
#include "platform/files.h"
#include "seg2/seg2_file.h"

namespace trimbora::run {

namespace {
[[noreturn]] void stop(int status) {
    throw fatal_error{status};
}

// The output's name and the system's words for why it failed, before the fixed lines.
void print_output_reason(std::FILE* console, const std::string& output_name, int error_number) {
    std::fprintf(console, "%s: %s\n", output_name.c_str(),
                 platform::error_text(error_number).c_str());
}

// Where in a SEG-2 file a read was.
std::string place_in_file(survey::file_part part, std::int32_t trace) {
    const std::string in_trace = "trace " + std::to_string(trace);
    switch (part) {
        case survey::file_part::file_descriptor:
            return "file descriptor block";
        case survey::file_part::file_strings:
            return "file strings";
        case survey::file_part::trace_descriptor:
            return in_trace + " descriptor block";
        case survey::file_part::trace_strings:
            return in_trace + " strings";
        case survey::file_part::trace_data:
            return in_trace + " data block";
    }
    return "file";
}

// The reason line of a fault that stops the run: what the file held where it went wrong.
void print_stop_reason(std::FILE* console, const survey::run_stop& stop) {
    const char* name = stop.name.c_str();
    const seg2::format_error& error = stop.error;
    switch (error.fault) {
        case seg2::format_fault::not_seg2:
            if (error.first_byte_count == 0)
                std::fprintf(console, "%s: empty\n", name);
            else if (error.first_byte_count == 1)
                std::fprintf(console, "%s: 1 byte long\n", name);
            else
                std::fprintf(console, "%s: first two bytes %02X %02X, not 55 3A or 3A 55\n", name,
                             error.first_bytes[0], error.first_bytes[1]);
            break;
        case seg2::format_fault::too_many_traces:
        case seg2::format_fault::negative_trace_count:
            // A sub-block size above 32767 is read as a negative number, and so is its count.
            if (error.pointer_count < 0)
                std::fprintf(console,
                             "%s: pointer count %lld (a pointer sub-block of %u bytes, read as a "
                             "signed number), trace count %lld\n",
                             name, static_cast<long long>(error.pointer_count),
                             static_cast<unsigned>(error.pointer_block_bytes),
                             static_cast<long long>(error.trace_count));
            else
                std::fprintf(console, "%s: pointer count %lld, trace count %lld\n", name,
                             static_cast<long long>(error.pointer_count),
                             static_cast<long long>(error.trace_count));
            break;
        case seg2::format_fault::bad_trace_block_id:
            std::fprintf(console, "%s: trace %d descriptor block id %x, not 4422 or 2244\n", name,
                         static_cast<int>(stop.trace), static_cast<unsigned>(error.detail));
            break;
        case seg2::format_fault::too_many_samples:
            std::fprintf(console, "%s: trace %d holds %lld samples, more than %u\n", name,
                         static_cast<int>(stop.trace), static_cast<long long>(error.detail),
                         static_cast<unsigned>(seg2::max_samples));
            break;
    }
}
}  // namespace

int report_out_of_memory(std::FILE* console) {
    std::fputs("Unable to allocate necessary memory.\n", console);
    std::fputs("Free up memory and try again.\n", console);
    return status::out_of_memory;
}

int report_unexpected_failure(std::FILE* console, const char* what) {
    std::fprintf(console, "Unexpected failure: %s. Can not continue\n",
                 what ? what : "an unknown exception");
    return status::unexpected_failure;
}

void fail_out_of_memory(std::FILE* console) {
    stop(report_out_of_memory(console));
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

void fail_output_is_input(std::FILE* console, const std::string& output_name) {
    std::fprintf(console, "Output file %s is also an input file\n", output_name.c_str());
    std::fputs("**OUTPUT FILE OPEN FAILURE**\n     **ABORTING**\n", console);
    stop(status::output_open_failed);
}

void fail_output_open(std::FILE* console, const std::string& output_name, int error_number) {
    print_output_reason(console, output_name, error_number);
    std::fputs("**OUTPUT FILE OPEN FAILURE**\n     **ABORTING**\n", console);
    stop(status::output_open_failed);
}

int print_help(std::FILE* console) {
    std::fputs(
        "Usage: trimbora first_seg2file number_of_files [shot_number]\n"
        "Converts number_of_files numbered SEG-2 files, first_seg2file first, into one\n"
        "SEG-Y file named after the first (1001.dat ... into 1001.sgy), as the\n"
        "dictionary segykeyw.ord in the current directory directs. See man trimbora.\n",
        console);
    return status::completed;
}

int print_version(std::FILE* console) {
    std::fputs(("trimbora " + std::string(platform::version) + "\n").c_str(), console);
    return status::completed;
}

namespace {
// The first of the installed dictionaries (a list separated by ':') that exists; empty when none
// does.
std::string installed_dictionary() {
    const std::string_view places = platform::installed_dictionaries;
    std::size_t start = 0;
    while (start <= places.size()) {
        const std::size_t end = std::min(places.find(':', start), places.size());
        const std::string path(places.substr(start, end - start));
        if (!path.empty() && platform::is_regular_file(path)) return path;
        start = end + 1;
    }
    return {};
}
}  // namespace

int report_fatal(std::FILE* console, const keywords::dictionary_error& error,
                 std::string_view first_name, std::string_view count) {
    switch (error.fault) {
        case keywords::dictionary_fault::missing: {
            std::fprintf(console, "%s: %s\n", error.path.c_str(),
                         platform::error_text(error.error_number).c_str());
            std::fputs("segy keyword file  SEGYKEYW.ORD  not found. Can not continue\n", console);
            const std::string installed = installed_dictionary();
            if (!installed.empty())
                std::fprintf(console, "Copy %s here, or write", installed.c_str());
            else
                std::fputs("Write", console);
            std::fprintf(console,
                         " one with: trimbora-strings %.*s %.*s --suggest > segykeyw.ord\n",
                         static_cast<int>(first_name.size()), first_name.data(),
                         static_cast<int>(count.size()), count.data());
            return status::dictionary_missing;
        }
        case keywords::dictionary_fault::utf16:
            std::fputs(
                "segy keyword file segykeyw.ord is UTF-16 text. Save it as UTF-8 or ANSI "
                "text. Can not continue\n",
                console);
            return status::dictionary_missing;
        case keywords::dictionary_fault::too_many_parameters:
            std::fprintf(console, "Too many parameters in %s keyword\n", error.keyword.c_str());
            std::fprintf(console, "No more than %d allowed per function\n", error.allowed);
            return status::too_many_parameters;
    }
    return status::dictionary_missing;
}

int report_fatal(std::FILE* console, const seg2::format_error& error) {
    switch (error.fault) {
        case seg2::format_fault::not_seg2:
            std::fputs("Not SEG-2 data can not continue\n", console);
            break;
        case seg2::format_fault::too_many_traces:
            std::fputs("Number of traces greater than number of trace pointers.\n", console);
            std::fprintf(console, "Number of pointers = %d\n", static_cast<int>(error.detail));
            std::fputs("Due to this inconsistency processing must stop\n", console);
            break;
        case seg2::format_fault::negative_trace_count:
            std::fprintf(console, "Number of traces %d is negative. Processing must stop\n",
                         static_cast<int>(error.detail));
            break;
        case seg2::format_fault::bad_trace_block_id:
            // The two bytes as read, least significant first: 84 C2 prints as c284.
            std::fprintf(console, "Not SEG-2 data. Can not process %x\n",
                         static_cast<unsigned>(error.detail));
            break;
        case seg2::format_fault::too_many_samples:
            std::fputs("I'm sorry. Your data contains more samples than I can handle\n", console);
            break;
    }
    return survey::exit_status(survey::end_of(error.fault));
}

int report_stop(std::FILE* console, const survey::run_stop& stop) {
    print_stop_reason(console, stop);
    return report_fatal(console, stop.error);
}

int report_fatal(std::FILE* console, const segy::write_error& error,
                 const std::string& output_name) {
    print_output_reason(console, output_name, error.error_number);
    if (error.record == segy::record_kind::samples)
        std::fputs("Write failure during trace write\n", console);
    else
        std::fputs("Write failure during header write\n", console);
    return status::write_failed;
}

int report_nothing_converted(std::FILE* console, const std::string& output_name) {
    std::fprintf(console, "No trace was converted to %s\n", output_name.c_str());
    return status::nothing_converted;
}

namespace {
const char* fate_format(output_fate fate) {
    switch (fate) {
        case output_fate::left_as_it_was:
            return "%s left as it was\n";
        case output_fate::not_written:
            return "%s not written\n";
        case output_fate::partial:
            return "%s holds a partial conversion\n";
    }
    return "%s left as it was\n";
}
}  // namespace

void report_output_fate(std::FILE* console, const std::string& output_name, output_fate fate) {
    std::fprintf(console, fate_format(fate), output_name.c_str());
}

void report_interrupted(std::FILE* console, const std::string& output_name, output_fate fate) {
    // A console write that the signal broke off has left an error mark; what it held is still
    // to be written, before this last line.
    std::clearerr(console);
    std::fflush(console);
    std::fputs("Interrupted: ", console);
    report_output_fate(console, output_name, fate);
    std::fflush(console);
}

int report_rename_failure(std::FILE* console, const std::string& temporary_name,
                          const std::string& output_name, int error_number) {
    std::fprintf(console, "rename %s to %s: %s\n", temporary_name.c_str(), output_name.c_str(),
                 platform::error_text(error_number).c_str());
    std::fprintf(console, "The conversion is kept in %s\n", temporary_name.c_str());
    return status::write_failed;
}

void report_output_reason(std::FILE* console, const std::string& output_name, int error_number) {
    print_output_reason(console, output_name, error_number);
}

void report_input_open_failure(std::FILE* console, const survey::missing_file& missing) {
    const char* name = missing.name.c_str();
    std::fputs("\n", console);
    std::fprintf(console, "%s: %s", name,
                 missing.not_regular ? "not a regular file"
                                     : platform::error_text(missing.error_number).c_str());
    if (!missing.other_case.empty())
        std::fprintf(console, " (there is %s: give the first name with its extension, %s)",
                     missing.other_case.c_str(), missing.other_case_first.c_str());
    std::fputs("\n", console);
    std::fprintf(console, "*** SYSTEM REPORTS ERROR OPENING FILE %s***\n", name);
    std::fputs("Skipping to next file number.\n", console);
}

void report_cut_short(std::FILE* console, const survey::cut_short_file& cut) {
    const char* name = cut.name.c_str();
    const std::string place = place_in_file(cut.block, cut.trace);
    if (cut.needed_offset == 0)
        std::fprintf(console, "%s: %s: a string length of 1 or below 0\n", name, place.c_str());
    else
        std::fprintf(console, "%s: %s: offset %llu lies past the end of the file (%llu bytes)\n",
                     name, place.c_str(), static_cast<unsigned long long>(cut.needed_offset),
                     static_cast<unsigned long long>(cut.file_size));
    std::fprintf(console, "File %s is cut short or damaged. Skipping to next file number.\n", name);
}

void report_invalid_data_format(std::FILE* console, const survey::unknown_data_format& unknown) {
    std::fprintf(console, "%s: trace %d data format code %u, not 1 to 5\n", unknown.name.c_str(),
                 static_cast<int>(unknown.trace), unknown.code);
    report_invalid_data_format(console, unknown.code);
}

void report_invalid_data_format(std::FILE* console, unsigned data_format_code) {
    std::fprintf(console, "Data type %u not available/valid\n", data_format_code);
}

void report_no_match(std::FILE* console, std::string_view text) {
    std::fprintf(console, "No match found for %.*s\n", static_cast<int>(text.size()), text.data());
}

void report_undefined_function(std::FILE* console, int function_code) {
    std::fprintf(console, "Function %d not defined.\n", function_code);
}

void report_keyword_event(std::FILE* console, const keywords::keyword_event& event) {
    if (!event.row)
        report_no_match(console, event.text);
    else if (event.effect->undefined_function)
        report_undefined_function(console, event.row->function_code);
}

}  // namespace trimbora::run
