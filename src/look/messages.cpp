/*
 * Words the messages of a run and writes each as one line beginning with the program's name. The
 * functions that return a value give the exit status that goes with their message; after the void
 * ones the caller sets the status or leaves it as it was. No state is kept, and whether to go on
 * is decided by run_look.
 */
#include "look/messages.h"

#include "picture/draw_record.h"
#include "picture/read_records.h"
#include "platform/interrupts.h"

namespace trimbora::look {
namespace {

// "1001, 1002, 1003" or, for many, the first few and how many more.
std::string record_list(const std::vector<std::int32_t>& numbers) {
    std::string list;
    // Up to 12 numbers are written in full, beyond that the first 10. So 12 give all 12, and 13
    // give 10 "and 3 more": the rest is never a mere one or two.
    const std::size_t shown = numbers.size() <= 12 ? numbers.size() : 10;
    for (std::size_t i = 0; i < shown; ++i)
        list += (i ? ", " : "") + std::to_string(numbers[i]);
    if (shown < numbers.size()) list += " and " + std::to_string(numbers.size() - shown) + " more";
    return list;
}

}  // namespace

// The file's name goes into the error's text through read_error_text, so it is not printed
// separately as in the messages below.
int report(std::FILE* console, const segy::read_error& e, const std::string& file) {
    std::fprintf(console, "trimbora-look: %s\n", segy::read_error_text(e, file).c_str());
    return status_input_refused;
}

void report_no_traces(std::FILE* console, const std::string& file) {
    std::fprintf(console, "trimbora-look: %s: no trace behind the reel header, nothing to draw\n",
                 file.c_str());
}

int report_cut(std::FILE* console, const segy::read_error& cut, const std::string& file,
               std::uint64_t last_trace, std::int32_t last_record) {
    const std::string where = segy::read_error_text(cut, file);
    // Trace numbers count from 1 here, so 0 means that not one trace is whole; last_record then
    // has no meaning and is not printed. The status is the same either way.
    if (last_trace == 0)
        std::fprintf(console, "trimbora-look: %s; no whole trace before it, nothing to draw\n",
                     where.c_str());
    else
        std::fprintf(console,
                     "trimbora-look: %s; the file is cut short after trace %llu (record %d), "
                     "drawn up to there\n",
                     where.c_str(), static_cast<unsigned long long>(last_trace),
                     static_cast<int>(last_record));
    return status_not_whole;
}

// The missing interval comes first: without it the record has no time scale, and first_ms is not
// used. Both times come in milliseconds, but the limit is printed in seconds as the user typed it:
// 1500 shows as "--tmax 1.5 s", beside a beginning given in ms.
void report_limit_not_applied(std::FILE* console, const std::string& file, std::int32_t number,
                              double until_ms, bool no_interval, double first_ms) {
    if (no_interval)
        std::fprintf(console,
                     "trimbora-look: %s: record %d: a trace has no sample interval (bytes "
                     "117-118), so the record is drawn against sample numbers, whole: --tmax "
                     "does not apply\n",
                     file.c_str(), static_cast<int>(number));
    else
        std::fprintf(console,
                     "trimbora-look: %s: record %d begins at %g ms, not before --tmax %g s: "
                     "drawn whole\n",
                     file.c_str(), static_cast<int>(number), first_ms, until_ms / 1000);
}

void report_not_measured(std::FILE* console, const std::string& file, std::int32_t number,
                         std::size_t samples) {
    // record_sample_limit is the limit run_look hands to check_records, printed from the constant
    // so that the two agree. %zu needs it to be a std::size_t.
    std::fprintf(console,
                 "trimbora-look: %s: record %d: %zu samples, more than the %zu QC measures at "
                 "once; drawn without QC marks\n",
                 file.c_str(), static_cast<int>(number), samples, record_sample_limit);
}

// Expects at least one number in present, or the sentence would end after "holds"; run_look
// returns before this when the file has no records.
void report_missing(std::FILE* console, const std::string& file, std::int32_t number,
                    const std::vector<std::int32_t>& present) {
    std::fprintf(console, "trimbora-look: %s: no record %d (bytes 9-12); the file holds %s\n",
                 file.c_str(), static_cast<int>(number), record_list(present).c_str());
}

// A notice only: it returns nothing, and run_look keeps its status and draws the record.
void report_lengths(std::FILE* console, const std::string& file, std::int32_t number,
                    std::size_t shortest, std::size_t longest) {
    std::fprintf(console,
                 "trimbora-look: %s: record %d: traces of different lengths, %zu to %zu "
                 "samples; each is drawn at its own length\n",
                 file.c_str(), static_cast<int>(number), shortest, longest);
}

void report_too_large(std::FILE* console, const std::string& file, std::int32_t number,
                      double width, double height) {
    // Width, height and the limit are printed with %.0f and so have to be floating-point values.
    // The limit follows its constant, but "24 MiB" is fixed text and must be edited by hand if
    // picture_pixel_limit changes.
    std::fprintf(console,
                 "trimbora-look: %s: record %d not drawn: a picture of %.0f x %.0f pixels is "
                 "larger than the %.0f pixels (24 MiB) trimbora-look draws; ask for a smaller "
                 "--trace-width or --height\n",
                 file.c_str(), static_cast<int>(number), width, height, picture_pixel_limit);
}

// Called both before a picture is begun and after its write, so the message names the picture at
// hand as not written and vouches only for those listed earlier. run_look returns this status
// directly, without going on to further records.
int report_interrupted(std::FILE* console, const std::string& file, int signal_number,
                       const std::string& picture) {
    std::fprintf(console,
                 "trimbora-look: %s: stopped by %s; %s not written, the pictures listed before "
                 "are whole\n",
                 file.c_str(), platform::signal_name(signal_number).c_str(), picture.c_str());
    return status_output_failed;
}

// Serves two kinds of failure, cairo's while drawing and write_png's while writing; why carries
// the difference, and run_look sets status_output_failed for both.
void report_not_written(std::FILE* console, const std::string& file, std::int32_t number,
                        const std::string& why) {
    std::fprintf(console, "trimbora-look: %s: record %d not drawn: %s\n", file.c_str(),
                 static_cast<int>(number), why.c_str());
}

}  // namespace trimbora::look
