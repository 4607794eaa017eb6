// trimbora-standard [--ascii] [--ieee] IN.sgy OUT.sgy: the standard big-endian SEG-Y rev 1 copy
// of a file trimbora wrote.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common_arguments.h"
#include "platform/console.h"
#include "platform/interrupts.h"
#include "platform/main_guard.h"
#include "platform/version.h"
#include "standard/messages.h"
#include "standard/standard_copy.h"

namespace {

constexpr const char* usage = "usage: trimbora-standard [--ascii] [--ieee] IN.sgy OUT.sgy\n";

int copy(int argc, char** argv) {
    using namespace trimbora::standard;
    using trimbora::platform::common_argument;
    copy_options options;
    std::vector<std::string> names;
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const common_argument common =
            options_end ? common_argument::other : trimbora::platform::common_argument_of(arg);
        if (!options_end && arg == "--ascii") {
            options.ascii_text = true;
        } else if (!options_end && arg == "--ieee") {
            options.ieee_samples = true;
        } else if (common == common_argument::options_end) {
            options_end = true;
        } else if (common == common_argument::help || common == common_argument::short_help) {
            std::fputs(usage, stdout);
            return 0;
        } else if (common == common_argument::version) {
            std::fputs(
                ("trimbora-standard " + std::string(trimbora::platform::version) + "\n").c_str(),
                stdout);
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
    trimbora::platform::install_interrupt_handlers();
    try {
        write_standard_copy(names[0], names[1], options);
    } catch (const trimbora::segy::read_error& e) {
        return report(stderr, e, names[0]);
    } catch (const refusal& r) {
        const int status = report(stderr, r, names[0], names[1]);
        // The temporary is gone; the signal ends the program as it would have at once.
        if (r.kind == refusal_kind::interrupted) trimbora::platform::end_by_signal(r.error_number);
        return status;
    }
    if (const int signal_number = trimbora::platform::pending_interrupt(); signal_number != 0)
        trimbora::platform::end_by_signal(signal_number);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Names as UTF-8 on every system (Windows hands them over in its code page otherwise).
    trimbora::platform::utf8_arguments arguments =
        trimbora::platform::program_arguments(argc, argv);
    argc = arguments.argc();
    argv = arguments.argv.data();
    using namespace trimbora::standard;
    return trimbora::platform::guard_main(
        [&] { return copy(argc, argv); },
        [] {
            std::fputs("trimbora-standard: out of memory\n", stderr);
            return status_stopped;
        },
        [](const char* what) {
            std::fprintf(stderr, "trimbora-standard: stopped by a failure: %s\n",
                         what ? what : "unknown");
            return status_stopped;
        });
}
