// trimbora-strings: every string of a SEG-2 survey, and what the converter's dictionary does with
// it, read with the converter's own reader, sequence rules and matcher. Writes no file.
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "keywords/dictionary.h"
#include "keywords/dictionary_error.h"
#include "platform/error_text.h"
#include "platform/front_end.h"
#include "platform/path_names.h"
#include "platform/version.h"
#include "seg2/file_sequence.h"
#include "strings/options.h"
#include "strings/report.h"
#include "strings/warnings.h"
#include "suggestion/default_dictionary.h"
#include "suggestion/suggest.h"
#include "suggestion/survey_scan.h"

namespace trimbora::strings {

using suggestion::default_dictionary_text;
using suggestion::print_suggestion;
using suggestion::scan_survey;
namespace {

// Returns the status it was given, so that a caller can report and leave in one statement.
int fail(int status, const std::string& message) {
    std::fprintf(stderr, "trimbora-strings: %s\n", message.c_str());
    return status;
}

// Loads the dictionary into the report. False only when a dictionary named on the command line
// cannot be read; without --dictionary a missing segykeyw.ord means an inventory.
// Its lines are checked as they load, so that neither its text nor its lines are ever held.
bool load_dictionary(const options& opts, survey_report& report,
                     findings::dictionary_check& check) {
    report.dictionary_name =
        opts.dictionary_given ? opts.dictionary : keywords::dictionary_file_name;
    // Called for the lines during the load, while `check` collects its findings. It holds `check`
    // by reference, so it must not outlive this call.
    const keywords::line_look look = [&](const keywords::dictionary_line_view& line,
                                         const keywords::keyword_entry& row) {
        findings::check_dictionary_line(check, line, row);
    };
    try {
        if (opts.dictionary_given) {
            report.table = keywords::load_keyword_table(report.dictionary_name, look);
        } else {
            // The converter's own lookup: SEGYKEYW.ORD where no segykeyw.ord exists.
            keywords::loaded_dictionary found = keywords::load_current_dictionary(look);
            report.dictionary_name = found.name;
            report.table = std::move(found.table);
        }
        // Set only after a load that did not throw; each path through the handler below leaves the
        // flag alone, and the report is then an inventory.
        report.has_dictionary = true;
    } catch (const keywords::dictionary_error& error) {
        if (error.fault == keywords::dictionary_fault::too_many_parameters) {
            // Lines before the refused one may already have been checked, so the table and the
            // findings are emptied lest the report rest on part of a dictionary.
            report.table = {};
            check = {};
            report.dictionary_name = error.path;
            report.dictionary_notes.push_back(
                "The converter refuses " + report.dictionary_name + ": the " + error.keyword +
                " line holds more than " + std::to_string(error.allowed) +
                " parameters (\"Too many parameters in " + error.keyword +
                " keyword\", status 9). This report is an inventory only.");
            report.dictionary_name += " (refused)";
            return true;
        }
        // This refusal and the one above return true even for a dictionary named by --dictionary:
        // the report goes on, with the reason in its notes.
        if (error.fault == keywords::dictionary_fault::utf16) {
            report.dictionary_notes.push_back(
                "The converter refuses " + report.dictionary_name +
                ": it is UTF-16 text (status 7); save it as UTF-8 or ANSI text. This report is "
                "an inventory only.");
            report.dictionary_name += " (refused)";
            return true;
        }
        // A directory or other special file under the dictionary's name counts as present but
        // refused, not as absent.
        const bool exists = error.not_regular || error.error_number == EISDIR;
        if (error.fault == keywords::dictionary_fault::missing && exists &&
            !opts.dictionary_given) {
            // The name of the two it found: segykeyw.ord, or SEGYKEYW.ORD where that one is
            // missing.
            report.dictionary_name = platform::own_name(error.path);
            report.dictionary_notes.push_back(
                "The converter refuses " + report.dictionary_name + ": " +
                (error.not_regular ? "not a regular file" : platform::error_text(EISDIR)) +
                " (status 7). This report is an inventory only.");
            report.dictionary_name += " (refused)";
            return true;
        }
        // A named dictionary that cannot be read ends the run with status 1. Without the option
        // the name becomes a phrase, such as "no segykeyw.ord in the current directory", and the
        // inventory goes on.
        if (opts.dictionary_given) return false;
        report.dictionary_name = "no " + report.dictionary_name + " in the current directory";
        return true;
    }
    return true;
}

// Runs the program in order: options, file sequence, dictionary, buffers, scan, report. What can
// be refused beforehand is refused before the first output, so those failures leave standard
// output empty.
int run(const platform::parsed_command_line& parsed) {
    const options opts = options_of(parsed);
    seg2::sequence_names names;
    seg2::file_sequence sequence;
    // The first name gives the starting number, which the sequence then needs, so the order is
    // fixed. A refusal of either kind is a usage error, status 2.
    try {
        names = seg2::split_first_name(opts.first_seg2file.c_str());
        sequence = seg2::derive_file_sequence(names.first_number, opts.number_of_files.c_str());
    } catch (const seg2::sequence_error& refused) {
        if (refused.fault == seg2::sequence_fault::invalid_name)
            return fail(status::usage, "the first name " + refused.name +
                                           " does not fit the converter's pattern (digits "
                                           "before the first \".\")");
        return fail(status::usage, "the sequence would end at file number " +
                                       std::to_string(refused.last_file_number) + ", past 32767");
    }

    survey_report report;
    report.first_name = names.first_file_name;
    report.first_number = sequence.first_number;
    report.last_number = sequence.last_file_number;
    // Filled by load_dictionary and read again by survey_warnings after the scan, so it has to
    // live across both.
    findings::dictionary_check check;
    if (!load_dictionary(opts, report, check))
        return fail(status::dictionary, "cannot read the dictionary " + opts.dictionary);

    survey::walk_storage buffers;
    if (!survey::allocate_walk_storage(buffers)) return fail(status::no_memory, "out of memory");

    std::FILE* out = stdout;
    const output_kind kind = opts.output;
    // Only the report for a person gets this heading; it would be no valid record in CSV output
    // and no dictionary line in a suggestion.
    if (kind == output_kind::report) {
        std::printf("trimbora-strings: %s, %s file(s) from number %d\n",
                    names.first_file_name.c_str(), opts.number_of_files.c_str(),
                    static_cast<int>(sequence.first_number));
    }
    // Called during the scan, so problems come out as they are met and before the rest of the
    // report. With --suggest they go to standard error, which keeps standard output a plain
    // dictionary that can be redirected to a file.
    scan_survey(report, names, sequence, buffers, [&](const file_problem& problem) {
        if (kind == output_kind::report) print_file_problem(out, problem);
        if (kind == output_kind::csv) print_file_problem_csv(out, problem);
        if (kind == output_kind::suggest) print_file_problem(stderr, problem);
    });
    // Problems met in the scan are already in the output buffer; flushing puts them ahead of the
    // message on standard error when both reach the same terminal. Asking for no file and reading
    // none share status 3 but get different words.
    if (report.files_read == 0) {
        std::fflush(out);
        return fail(status::no_input, report.files_asked == 0
                                          ? "no file asked for: number_of_files is below 1"
                                          : "no file of the sequence could be read");
    }
    if (kind == output_kind::suggest) {
        print_suggestion(out, report, default_dictionary_text);
    } else {
        // Worked out only for the two report kinds, after the scan has completed `report`; a
        // suggestion prints no warnings.
        const warning_list warnings = survey_warnings(report, check);
        if (kind == output_kind::csv)
            print_report_csv(out, report, warnings);
        else
            print_report(out, report, warnings);
    }
    // Output is buffered, so a full disk may show only at the flush, while ferror remembers a
    // write that failed earlier. Without both tests a cut-off report could end with status 0.
    if (std::fflush(out) != 0 || std::ferror(out))
        return fail(status::no_input, "cannot write the report");
    return status::reported;
}

}  // namespace
}  // namespace trimbora::strings

namespace {

using namespace trimbora;

// What the front end needs to know of this program: its options, its texts, and the exit statuses
// for failures that run does not report itself.
const platform::program_interface strings_program{
    .name = "trimbora-strings",
    .version = platform::version,
    .table = strings::command_line,
    .usage = strings::usage_text,
    .help =
        "Lists every string of the SEG-2 files a conversion would read, and what the\n"
        "dictionary (segykeyw.ord here, or --dictionary FILE) does with each; writes no "
        "file.\n"
        "  --csv         the same report as comma-separated records\n"
        "  --suggest     print a starting dictionary for this survey\n"
        "See trimbora-strings(1).\n",
    .usage_status = strings::status::usage,
    .memory_line = "out of memory",
    .memory_status = strings::status::no_memory,
    .failure_status = strings::status::stopped,
};

}  // namespace

int main(int argc, char** argv) {
    return platform::run_program<strings_program>(argc, argv, strings::run);
}
