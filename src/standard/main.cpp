// trimbora-standard [--ascii] [--ieee] IN.sgy OUT.sgy: the standard big-endian SEG-Y rev 1 copy
// of a file trimbora wrote.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console.h"
#include "standard/messages.h"
#include "standard/standard_copy.h"

namespace {

constexpr const char* usage = "usage: trimbora-standard [--ascii] [--ieee] IN.sgy OUT.sgy\n";

}  // namespace

int main(int argc, char** argv) {
    // Names as UTF-8 on every system (Windows hands them over in its code page otherwise).
    trimbora::platform::utf8_arguments arguments =
        trimbora::platform::program_arguments(argc, argv);
    argc = arguments.argc();
    argv = arguments.argv.data();
    using namespace trimbora::standard;
    copy_options options;
    std::vector<std::string> names;
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!options_end && arg == "--ascii") {
            options.ascii_text = true;
        } else if (!options_end && arg == "--ieee") {
            options.ieee_samples = true;
        } else if (!options_end && arg == "--") {
            options_end = true;
        } else if (!options_end && (arg == "--help" || arg == "-h")) {
            std::fputs(usage, stdout);
            return 0;
        } else if (!options_end && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "trimbora-standard: unknown option %s\n%s", arg.c_str(), usage);
            return status_usage;
        } else {
            names.push_back(arg);
        }
    }
    if (names.size() != 2) {
        std::fputs(usage, stderr);
        return status_usage;
    }
    try {
        write_standard_copy(names[0], names[1], options);
    } catch (const trimbora::segy::read_error& e) {
        return report(stderr, e, names[0]);
    } catch (const refusal& r) {
        return report(stderr, r, names[0], names[1]);
    }
    return 0;
}
