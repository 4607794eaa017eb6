// trimbora-show FILE.sgy: what a SEG-Y file written by trimbora, or its standard copy, holds.
#include <cstdio>
#include <string>

#include "platform/common_arguments.h"
#include "platform/console.h"
#include "platform/main_guard.h"
#include "platform/version.h"
#include "show/show_segy.h"

namespace {

constexpr const char* usage = "usage: trimbora-show FILE.sgy\n";

}  // namespace

int main(int argc, char** argv) {
    // Names as UTF-8 on every system (Windows hands them over in its code page otherwise).
    trimbora::platform::utf8_arguments arguments =
        trimbora::platform::program_arguments(argc, argv);
    argc = arguments.argc();
    argv = arguments.argv.data();
    using namespace trimbora::show;
    using trimbora::platform::common_argument;
    const common_argument first =
        argc > 1 ? trimbora::platform::common_argument_of(argv[1]) : common_argument::other;
    if (argc == 2 && (first == common_argument::help || first == common_argument::short_help)) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc == 2 && first == common_argument::version) {
        std::fputs(("trimbora-show " + std::string(trimbora::platform::version) + "\n").c_str(),
                   stdout);
        return 0;
    }
    // "--" ends the options, for a file whose name begins with "-".
    const bool dashes = argc == 3 && first == common_argument::options_end;
    const char* file = dashes ? argv[2] : argc == 2 ? argv[1] : nullptr;
    if (!file || (!dashes && file[0] == '-' && file[1] != 0)) {
        std::fputs(usage, stderr);
        return status_usage;
    }
    return trimbora::platform::guard_main(
        [&] { return show_segy(stdout, stderr, file); },
        [] {
            std::fputs("trimbora-show: out of memory\n", stderr);
            return status_stopped;
        },
        [](const char* what) {
            std::fprintf(stderr, "trimbora-show: stopped by a failure: %s\n",
                         what ? what : "unknown");
            return status_stopped;
        });
}
