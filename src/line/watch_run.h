#pragma once

#include <cstdio>

#include "line/line_run.h"

// trimbora-line --watch FOLDER: the folder polled for the SEG-2 files a recorder writes into it,
// each taken once it is whole and has stood still, checked, added to its recording's output and
// reported in one line.
namespace trimbora::line {

// Runs until a stopping signal (then `ended_by_signal` is set) or, with `once`, until what the
// folder holds has been taken; the status as run_line's.
int run_watch(const line_options& options, std::FILE* out, int& ended_by_signal);

}  // namespace trimbora::line
