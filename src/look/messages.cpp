/*
 * Words what the program tells the user while it works through a file, one line per problem, each
 * opening with the program's name and the file. The functions that return a status are those after
 * which run_look stops; the others return nothing, and the caller decides whether the problem
 * changes the exit status.
 */
#include "look/messages.h"

#include "look/draw_record.h"
#include "platform/interrupts.h"

namespace trimbora::look {
namespace {

// "1001, 1002, 1003" or, for many, the first few and how many more.
std::string record_list(const std::vector<std::int32_t>& numbers) {
    std::string list;
    // Up to 12 numbers are listed in full. With 13, the first 10 are followed by "and 3 more", so
    // the tail never stands for fewer than three.
    const std::size_t shown = numbers.size() <= 12 ? numbers.size() : 10;
    for (std::size_t i = 0; i < shown; ++i)
        list += (i ? ", " : "") + std::to_string(numbers[i]);
    if (shown < numbers.size()) list += " and " + std::to_string(numbers.size() - shown) + " more";
    return list;
}

}  // namespace

int report(std::FILE* console, const segy::read_error& e, const std::string& file) {
    std::fprintf(console, "trimbora-look: %s\n", segy::read_error_text(e, file).c_str());
    return status_input_refused;
}

void report_no_traces(std::FILE* console, const std::string& file) {
    std::fprintf(console, "trimbora-look: %s: no trace behind the reel header, nothing to draw\n",
                 file.c_str());
}

void report_missing(std::FILE* console, const std::string& file, std::int32_t number,
                    const std::vector<std::int32_t>& present) {
    std::fprintf(console, "trimbora-look: %s: no record %d (bytes 9-12); the file holds %s\n",
                 file.c_str(), static_cast<int>(number), record_list(present).c_str());
}

// A notice, not a failure: run_look goes on to draw the record and leaves its status as it was.
void report_lengths(std::FILE* console, const std::string& file, std::int32_t number,
                    std::size_t shortest, std::size_t longest) {
    std::fprintf(console,
                 "trimbora-look: %s: record %d: traces of different lengths, %zu to %zu "
                 "samples; each is drawn at its own length\n",
                 file.c_str(), static_cast<int>(number), shortest, longest);
}

void report_too_large(std::FILE* console, const std::string& file, std::int32_t number,
                      double width, double height) {
    // The sizes are doubles printed without decimals, so a width or height beyond the range of int
    // still prints. The limit appears as 6291456 pixels, which at 4 bytes each is 24 MiB.
    std::fprintf(console,
                 "trimbora-look: %s: record %d not drawn: a picture of %.0f x %.0f pixels is "
                 "larger than the %.0f pixels (24 MiB) trimbora-look draws; ask for a smaller "
                 "--trace-width or --height\n",
                 file.c_str(), static_cast<int>(number), width, height, picture_pixel_limit);
}

// `picture` is the path that was due next or being written. The caller must not have printed it on
// its output, or the claim about the pictures listed before would be untrue.
int report_interrupted(std::FILE* console, const std::string& file, int signal_number,
                       const std::string& picture) {
    std::fprintf(console,
                 "trimbora-look: %s: stopped by %s; %s not written, the pictures listed before "
                 "are whole\n",
                 file.c_str(), platform::signal_name(signal_number).c_str(), picture.c_str());
    return status_output_failed;
}

void report_not_written(std::FILE* console, const std::string& file, std::int32_t number,
                        const std::string& why) {
    // `why` is passed as an argument and not as the format, so a percent sign in it prints as it
    // is.
    std::fprintf(console, "trimbora-look: %s: record %d not drawn: %s\n", file.c_str(),
                 static_cast<int>(number), why.c_str());
}

}  // namespace trimbora::look
