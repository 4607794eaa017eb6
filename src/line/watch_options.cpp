/*
 * Checks the watch options against each other and the rest of the command line, and copies them
 * into the run's options. The first conflict found sets the reason and returns false, by which
 * time earlier fields may already be filled, so `options` counts only after true.
 */
#include "line/watch_options.h"

#include "line/watch_picture.h"

#include <cmath>
#include <cstdlib>

namespace trimbora::line {

bool read_watch_options(const platform::parsed_command_line& parsed, line_options& options,
                        std::string& why) {
    options.watch = platform::given(parsed, "--watch");
    options.once = platform::given(parsed, "--once");
    const std::string* settle = platform::last_value(parsed, "--settle");
    const std::string* pictures = platform::last_value(parsed, "--pictures");
    if (!options.watch) {
        // One option is named even when several are given, in the order tested: --settle with
        // --pictures complains of --settle.
        if (options.once || settle || pictures) {
            why = std::string(options.once ? "--once"
                              : settle     ? "--settle"
                                           : "--pictures") +
                  " goes with --watch";
            return false;
        }
        return true;
    }
    if (pictures) {
        if (pictures->empty()) {
            why = "--pictures needs a folder";
            return false;
        }
        // The pictures are trimbora-look's: without one beside this program there are none.
        options.picture_program = picture_program();
        if (options.picture_program.empty()) {
            why = "--pictures: no trimbora-look beside this trimbora-line to draw them";
            return false;
        }
        options.pictures = *pictures;
    }
    if (settle) {
        char* end = nullptr;
        const double seconds = std::strtod(settle->c_str(), &end);
        // strtod stops at the first character it cannot use, so "5s" leaves "s" and is refused.
        // Empty text needs its own test because `end` would then point at the terminator. NaN
        // needs isfinite, since it would pass both comparisons.
        if (settle->empty() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0 ||
            seconds > 86400) {
            why = "--settle needs a number of seconds above 0";
            return false;
        }
        options.settle = seconds;
    }
    // The list order decides which option the message names when several are given.
    for (const char* alone : {"--plan", "--notes", "--suggest", "--little-endian", "--json"})
        if (platform::given(parsed, alone)) {
            why = std::string("--watch does not go with ") + alone;
            return false;
        }
    if (options.names.size() != 1) {
        why = "--watch takes one folder";
        return false;
    }
    return true;
}

}  // namespace trimbora::line
