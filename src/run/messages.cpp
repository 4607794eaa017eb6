/*
 * Prints what a conversion run has to say on the console it is given and ties each fatal ending to
 * an exit status. The functions that fail print first and then throw fatal_error through one
 * helper, so control never returns to their caller; those that report print and return, some with
 * a status, and leave the next step to the caller. Sentences about an input or the output's fate
 * come from the words library, while the other lines are fixed here. Nothing is kept between
 * calls, so the order of the lines is the order in which the run calls these functions.
 */
#include "run/messages.h"
#include "platform/version.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/error_text.h"
#include "platform/files.h"
#include "seg2/seg2_file.h"
#include "words/fixed_texts.h"
#include "words/reasons.h"
#include "words/warning_text.h"

namespace trimbora::run {

namespace {
// The error carries both values because its two catchers differ: run_conversion returns the status
// directly, while convert_or_report takes the end and lets settle_output decide about the output.
// Callers print their lines before calling this, as the catchers print nothing for it.
[[noreturn]] void stop(survey::run_end end) {
    throw fatal_error{survey::exit_status(end), end};
}

// The output's name and the system's words for why it failed, before the fixed lines.
void print_output_reason(std::FILE* console, const std::string& output_name, int error_number) {
    std::fprintf(console, "%s: %s\n", output_name.c_str(),
                 platform::error_text(error_number).c_str());
}

// Prints a text of src/words as a line (or lines).
void print_line(std::FILE* console, const std::string& text) {
    std::fprintf(console, "%s\n", text.c_str());
}

// An input's reason line: its name, and what was wrong with it.
void print_reason(std::FILE* console, const std::string& name, const std::string& reason) {
    print_line(console, words::reason_line(name, reason));
}
}  // namespace

// Uses fixed strings and builds no std::string, as it runs when memory has already run short.
int report_out_of_memory(std::FILE* console) {
    std::fputs("Unable to allocate necessary memory.\n", console);
    std::fputs("Free up memory and try again.\n", console);
    return status::out_of_memory;
}

// A null `what` stands for an exception that has no text of its own; passing null on to %s would
// be undefined.
int report_unexpected_failure(std::FILE* console, const char* what) {
    std::fprintf(console, "Unexpected failure: %s. Can not continue\n",
                 what ? what : "an unknown exception");
    return status::unexpected_failure;
}

// Thrown before convert_or_report is entered, so no output has been opened and no closing summary
// follows.
void fail_out_of_memory(std::FILE* console) {
    report_out_of_memory(console);
    stop(survey::run_end::out_of_memory);
}

void fail_usage(std::FILE* console) {
    std::fputs("Usage: trimbora first_seg2file number_of_files [shot_number]\n", console);
    stop(survey::run_end::usage);
}

void fail_invalid_name(std::FILE* console, const char* first_file_name) {
    std::fprintf(console, "nom fichier seg2 %s invalide\n", first_file_name);
    stop(survey::run_end::invalid_name);
}

// The number is wider than the limit it broke, so the line can show a value such as 40000 as it
// is.
void fail_sequence_too_long(std::FILE* console, long long last_file_number) {
    std::fprintf(console, "Last file number %lld is greater than 32767. Can not continue\n",
                 last_file_number);
    stop(survey::run_end::sequence_too_long);
}

// No system reason is printed, because no system call failed: the names or file identities
// matched. It comes before the output is opened, so the input of that name is not touched.
void fail_output_is_input(std::FILE* console, const std::string& output_name) {
    std::fprintf(console, "Output file %s is also an input file\n", output_name.c_str());
    std::fputs("**OUTPUT FILE OPEN FAILURE**\n     **ABORTING**\n", console);
    stop(survey::run_end::output_open_failed);
}

void fail_output_open(std::FILE* console, const std::string& output_name, int error_number) {
    print_output_reason(console, output_name, error_number);
    std::fputs("**OUTPUT FILE OPEN FAILURE**\n     **ABORTING**\n", console);
    stop(survey::run_end::output_open_failed);
}

// Answered before the work buffers are checked, so it works even when they could not be had. By
// the counting rule in the text, 1001.dat with 10 covers the numbers 1001 to 1010, whether or not
// each file exists.
int print_help(std::FILE* console) {
    std::fputs(
        "Usage: trimbora first_seg2file number_of_files [shot_number]\n"
        "Converts the numbered SEG-2 files from first_seg2file on into one SEG-Y file\n"
        "named after the first (1001.dat ... into 1001.sgy), as the dictionary\n"
        "segykeyw.ord in the current directory directs. number_of_files is the last\n"
        "file number minus the first plus one: missing numbers are counted, reported\n"
        "and skipped. A missing or damaged file still ends with status 0: read the\n"
        "lines printed. See man trimbora.\n",
        console);
    return status::completed;
}

int print_version(std::FILE* console) {
    // The joined string is a temporary that lives until the whole statement ends, so its pointer
    // stays valid during the write.
    std::fputs(("trimbora " + std::string(platform::version) + "\n").c_str(), console);
    return status::completed;
}

namespace {
// The first of the installed dictionaries (a list separated by ':') that exists; empty when none
// does.
std::string installed_dictionary() {
    const std::string_view places = platform::installed_dictionaries;
    std::size_t start = 0;
    // A start equal to the size is still valid for substr and gives an empty item, which is
    // skipped. With "a:b", size 3, the items are 0 to 1 and 2 to 3; start then becomes 4 and the
    // loop ends.
    while (start <= places.size()) {
        // When no ':' is left, find gives npos, and the minimum turns that into the end of the
        // list.
        const std::size_t end = std::min(places.find(':', start), places.size());
        const std::string path(places.substr(start, end - start));
        if (!path.empty() && platform::is_regular_file(path)) return path;
        start = end + 1;
    }
    return {};
}
}  // namespace

// convert_or_report ignores the status returned here and derives the run's own from the fault, so
// a change of status in this function alone would not change how the run exits.
int report_fatal(std::FILE* console, const keywords::dictionary_error& error,
                 std::string_view first_name, std::string_view count) {
    switch (error.fault) {
        case keywords::dictionary_fault::missing: {
            // The error number is turned into text only when the path is not a non-regular file,
            // which has a reason of its own.
            std::fprintf(console, "%s: %s\n", error.path.c_str(),
                         error.not_regular ? "not a regular file"
                                           : platform::error_text(error.error_number).c_str());
            std::fputs("segy keyword file  SEGYKEYW.ORD  not found. Can not continue\n", console);
            const std::string installed = installed_dictionary();
            if (!installed.empty())
                std::fprintf(console, "Copy %s here, or write", installed.c_str());
            else
                std::fputs("Write", console);
            // The leading space joins this to either beginning above: "Write one with:
            // trimbora-strings 1001.dat 10 --suggest > segykeyw.ord". The names are string views,
            // which need not end in a null, hence the explicit lengths.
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
    // Each case above returns, so only a fault outside them gets here.
    return status::dictionary_missing;
}

int report_fatal(std::FILE* console, const seg2::format_error& error) {
    print_line(console, words::stop_lines(error));
    return survey::exit_status(survey::end_of(error.fault));
}

// The observer records stop.end itself and does not use this status.
int report_stop(std::FILE* console, const survey::run_stop& stop) {
    print_reason(console, stop.name, words::stop_reason(stop));
    return report_fatal(console, stop.error);
}

// convert_or_report skips this call when a signal is pending, since the broken write is then the
// signal's doing. Any record kind other than samples is worded as a header failure.
int report_fatal(std::FILE* console, const segy::write_error& error,
                 const std::string& output_name) {
    print_output_reason(console, output_name, error.error_number);
    if (error.record == segy::record_kind::samples)
        std::fputs("Write failure during trace write\n", console);
    else
        std::fputs("Write failure during header write\n", console);
    return status::write_failed;
}

// An empty list prints nothing. convert calls this before closing the output, so the warnings come
// ahead of a close failure's lines.
void report_warnings(std::FILE* console, const std::vector<findings::conversion_finding>& found) {
    for (const findings::conversion_finding& finding : found)
        std::fprintf(console, "%s\n", words::warning_line(finding).c_str());
}

int report_nothing_converted(std::FILE* console, const std::string& output_name) {
    std::fprintf(console, "No trace was converted to %s\n", output_name.c_str());
    return status::nothing_converted;
}

void report_output_fate(std::FILE* console, const std::string& output_name, output_fate fate) {
    std::fprintf(console, "%s\n", words::output_fate_line(output_name, fate).c_str());
}

void report_interrupted(std::FILE* console, const std::string& output_name, output_fate fate) {
    // A console write that the signal broke off has left an error mark; what it held is still
    // to be written, before this last line.
    std::clearerr(console);
    std::fflush(console);
    std::fprintf(console, "%s\n",
                 words::interrupted_line(words::output_fate_line(output_name, fate)).c_str());
    // main ends the process by the signal before it reaches its own flush, so this line must leave
    // the buffer here.
    std::fflush(console);
}

// settle_output returns this value as the run's status, although the conversion itself succeeded.
// Both names are printed so that the user can find the finished file and rename it by hand.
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

// The blank line sets the message apart from what was printed before. Counting the missing file is
// left to the observer.
void report_input_open_failure(std::FILE* console, const survey::missing_file& missing) {
    std::fputs("\n", console);
    print_reason(console, missing.name, words::open_failure_reason(missing));
    print_line(console, words::open_failure_lines(missing.name));
}

void report_cut_short(std::FILE* console, const survey::cut_short_file& cut) {
    print_reason(console, cut.name, words::cut_short_reason(cut));
    print_line(console, words::cut_short_line(cut.name));
}

// Prints the reason, then hands the bare code to the overload below for the fixed line.
void report_invalid_data_format(std::FILE* console, const survey::unknown_data_format& unknown) {
    print_reason(console, unknown.name, words::data_format_reason(unknown));
    report_invalid_data_format(console, unknown.code);
}

void report_invalid_data_format(std::FILE* console, unsigned data_format_code) {
    print_line(console, words::data_format_line(data_format_code));
}

void report_no_match(std::FILE* console, std::string_view text) {
    print_line(console, words::no_match_line(text));
}

void report_undefined_function(std::FILE* console, int function_code) {
    print_line(console, words::undefined_function_line(function_code));
}

}  // namespace trimbora::run
