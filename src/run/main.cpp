#include <unistd.h>

#include <cstdio>

#include "platform/main_guard.h"
#include "run/conversion_run.h"
#include "run/messages.h"
#include "run/work_buffers.h"

int main(int argc, char** argv) {
    using namespace trimbora;
    return platform::guard_main(
        [&] {
            run::work_buffers buffers;
            const bool allocated = run::allocate_work_buffers(buffers);
            // The closing summary is for a person at a terminal; scripts read standard output
            // only.
            std::FILE* summary = isatty(STDERR_FILENO) ? stderr : nullptr;
            return run::run_conversion(argc, argv, allocated ? &buffers : nullptr, stdout, summary);
        },
        [] { return run::report_out_of_memory(stdout); },
        [](const char* what) { return run::report_unexpected_failure(stdout, what); });
}
