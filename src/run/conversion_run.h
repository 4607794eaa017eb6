#pragma once

#include <cstdio>

#include "run/work_buffers.h"

namespace trimbora::run {

// One whole conversion: `trimbora first_seg2file number_of_files [shot_number]`, or `trimbora
// --help` or `--version`. Messages go to `console`; the result is the exit status. `buffers` is
// null when they could not be allocated, which is reported before anything else. When `summary`
// is given, a run that got past its argument count ends with one line there saying what it did.
// A run that a signal stopped (see platform/interrupts.h) returns 128 + its number and, when
// `ended_by_signal` is given, puts the number there, for the caller to end by it; 0 otherwise.
int run_conversion(int argc, const char* const* argv, work_buffers* buffers, std::FILE* console,
                   std::FILE* summary = nullptr, int* ended_by_signal = nullptr);

}  // namespace trimbora::run
