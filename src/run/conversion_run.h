#pragma once

#include <cstdio>

#include "run/work_buffers.h"

namespace trimbora::run {

// One whole conversion: `trimbora first_seg2file number_of_files [shot_number]`. Messages go to
// `console`; the result is the exit status. `buffers` is null when they could not be allocated,
// which is reported before anything else.
int run_conversion(int argc, const char* const* argv, work_buffers* buffers, std::FILE* console);

}  // namespace trimbora::run
