#include <unistd.h>

#include <cstdio>

#include "platform/console_stream.h"
#include "platform/interrupts.h"
#include "run/conversion_run.h"
#include "run/work_buffers.h"

int main(int argc, char** argv) {
    trimbora::run::work_buffers buffers;
    const bool allocated = trimbora::run::allocate_work_buffers(buffers);
    // The closing summary is for a person at a terminal; scripts read standard output only.
    std::FILE* summary = isatty(STDERR_FILENO) ? stderr : nullptr;
    trimbora::platform::install_interrupt_handlers();
    std::FILE* console = trimbora::platform::interrupt_safe_stream(STDOUT_FILENO, stdout);
    int signal_number = 0;
    const int status = trimbora::run::run_conversion(argc, argv, allocated ? &buffers : nullptr,
                                                     console, summary, &signal_number);
    if (signal_number != 0) trimbora::platform::end_by_signal(signal_number);
    std::fflush(console);
    return status;
}
