#pragma once

#include <cstdio>

#include "run/work_buffers.h"

namespace trimbora::run {

// One whole conversion: `trimbora first_seg2file number_of_files [shot_number]`, or `trimbora
// --help` or `--version`. Messages go to `console`; the result is the exit status. `buffers` is
// null when they could not be allocated, which is reported before anything else. When `summary`
// is given, a run that got past its argument count ends with one line there saying what it did.
int run_conversion(int argc, const char* const* argv, work_buffers* buffers, std::FILE* console,
                   std::FILE* summary = nullptr);

}  // namespace trimbora::run
