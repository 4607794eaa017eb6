#include <cstdio>

#include "platform/console.h"
#include "platform/console_stream.h"
#include "platform/interrupts.h"
#include "platform/main_guard.h"
#include "run/conversion_run.h"
#include "run/messages.h"
#include "run/work_buffers.h"

int main(int argc, char** argv) {
    using namespace trimbora;
    // Names as UTF-8 on every system (Windows hands them over in its code page otherwise).
    platform::utf8_arguments arguments = platform::program_arguments(argc, argv);
    argc = arguments.argc();
    argv = arguments.argv.data();
    platform::install_interrupt_handlers();
    std::FILE* console = platform::interrupt_safe_standard_output();
    int signal_number = 0;
    const int status = platform::guard_main(
        [&] {
            run::work_buffers buffers;
            const bool allocated = run::allocate_work_buffers(buffers);
            // The closing summary is for a person at a terminal; scripts read standard output
            // only.
            std::FILE* summary = platform::standard_error_is_terminal() ? stderr : nullptr;
            return run::run_conversion(argc, argv, allocated ? &buffers : nullptr, console, summary,
                                       &signal_number);
        },
        [&] { return run::report_out_of_memory(console); },
        [&](const char* what) { return run::report_unexpected_failure(console, what); });
    if (signal_number != 0) platform::end_by_signal(signal_number);
    std::fflush(console);
    return status;
}
