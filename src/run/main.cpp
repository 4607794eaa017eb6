#include <cstdio>

#include "platform/console.h"
#include "run/conversion_run.h"
#include "run/work_buffers.h"

int main(int argc, char** argv) {
    // Names as UTF-8 on every system (Windows hands them over in its code page otherwise).
    trimbora::platform::utf8_arguments arguments =
        trimbora::platform::program_arguments(argc, argv);
    argc = arguments.argc();
    argv = arguments.argv.data();
    trimbora::run::work_buffers buffers;
    const bool allocated = trimbora::run::allocate_work_buffers(buffers);
    // The closing summary is for a person at a terminal; scripts read standard output only.
    std::FILE* summary = trimbora::platform::standard_error_is_terminal() ? stderr : nullptr;
    return trimbora::run::run_conversion(argc, argv, allocated ? &buffers : nullptr, stdout,
                                         summary);
}
