// trimbora-standard [--ascii] [--ieee] [--rev2] IN.sgy OUT.sgy: the standard big-endian SEG-Y copy
// (rev 1, or rev 2.1 with --rev2) of a file trimbora wrote.
#include <cstdio>

#include "platform/front_end.h"
#include "platform/interrupts.h"
#include "platform/version.h"
#include "standard/messages.h"
#include "standard/standard_copy.h"

namespace {

using namespace trimbora;

// copy looks these names up again through platform::given, so a new option needs an entry here and
// a matching lookup there.
constexpr platform::option_row options[] = {
    {.name = "--ascii"},
    {.name = "--ieee"},
    {.name = "--rev2"},
};

// The least and most names are both 2, which is what lets copy index parsed.names[0] and
// parsed.names[1] without checking the size.
constexpr platform::program_interface standard_program{
    .name = "trimbora-standard",
    .version = platform::version,
    .table = {.options = options, .least_names = 2, .most_names = 2, .names = "IN.sgy and OUT.sgy"},
    .usage = "usage: trimbora-standard [--ascii] [--ieee] [--rev2] IN.sgy OUT.sgy\n",
    .help = "",
    .usage_status = standard::status_usage,
    .memory_line = "out of memory",
    .memory_status = standard::status_stopped,
    .failure_status = standard::status_stopped,
};

int copy(const platform::parsed_command_line& parsed) {
    using namespace trimbora::standard;
    copy_options copying;
    copying.ascii_text = platform::given(parsed, "--ascii");
    copying.ieee_samples = platform::given(parsed, "--ieee");
    copying.rev2 = platform::given(parsed, "--rev2");
    const std::string& in = parsed.names[0];
    const std::string& out = parsed.names[1];
    // Must come before the copy starts: the handlers only note a stopping signal, so
    // write_standard_copy can notice it, throw and discard its temporary on the way out.
    platform::install_interrupt_handlers();
    try {
        write_standard_copy(in, out, copying);
    } catch (const segy::read_error& e) {
        return report(stderr, e, in);
    } catch (const refusal& r) {
        // The message goes out before end_by_signal, which ends the program. For an interruption
        // error_number holds the signal, not an errno.
        const int status = report(stderr, r, in, out);
        // The temporary is gone; the signal ends the program as it would have at once.
        if (r.kind == refusal_kind::interrupted) platform::end_by_signal(r.error_number);
        return status;
    }
    // Catches a signal noted after write_standard_copy made its last check. The copy is complete
    // by then and stays, but the program still ends by the signal.
    if (const int signal_number = platform::pending_interrupt(); signal_number != 0)
        platform::end_by_signal(signal_number);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return platform::run_program<standard_program>(argc, argv, copy);
}
