/*
 * Reads the command line once from left to right into an options struct, stopping at the first
 * argument that does not fit. Options may stand before, between or after the two positional
 * arguments, which are told apart by their order alone.
 */
#include "strings/options.h"

#include <string_view>

#include "platform/common_arguments.h"

namespace trimbora::strings {

bool parse_options(int argc, const char* const* argv, options& parsed, std::string& error) {
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const platform::common_argument common = platform::common_argument_of(arg);
        if (common == platform::common_argument::help) {
            parsed.help = true;
        } else if (common == platform::common_argument::version) {
            parsed.version = true;
        } else if (arg == "--csv") {
            // --csv and --suggest set the same field, so the later one wins.
            parsed.output = output_kind::csv;
        } else if (arg == "--suggest") {
            parsed.output = output_kind::suggest;
        } else if (arg == "--dictionary") {
            // Keeps argv[++i] in range. The next argument is taken as the name whatever it looks
            // like, even "--csv".
            if (i + 1 == argc) {
                error = "--dictionary needs a file name";
                return false;
            }
            parsed.dictionary = argv[++i];
            parsed.dictionary_given = true;
        } else if (arg.starts_with("--")) {
            error = "unknown option " + std::string(arg);
            return false;
        } else if (positional == 0) {
            parsed.first_seg2file = argv[i];
            ++positional;
        } else if (positional == 1) {
            parsed.number_of_files = argv[i];
            ++positional;
        } else {
            error = "too many arguments";
            return false;
        }
    }
    // Help and version need no positional arguments.
    if (parsed.help || parsed.version) return true;
    if (positional != 2) {
        error = "first_seg2file and number_of_files are needed";
        return false;
    }
    return true;
}

}  // namespace trimbora::strings
