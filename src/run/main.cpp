#include <unistd.h>

#include <cstdio>

#include "run/conversion_run.h"
#include "run/work_buffers.h"

int main(int argc, char** argv) {
    trimbora::run::work_buffers buffers;
    const bool allocated = trimbora::run::allocate_work_buffers(buffers);
    // The closing summary is for a person at a terminal; scripts read standard output only.
    std::FILE* summary = isatty(STDERR_FILENO) ? stderr : nullptr;
    return trimbora::run::run_conversion(argc, argv, allocated ? &buffers : nullptr, stdout,
                                         summary);
}
