#pragma once

#include <cstdio>
#include <string>

#include "qc/thresholds.h"

namespace trimbora::show {

// Prints on `out` the QC report of a SEG-Y file: its records by field record number (trace
// bytes 9-12, consecutive traces of one number and one shot counter, bytes 17-20, being one
// record), each measured on its samples
// as the recorder's counts where the file keeps what scaled them, the line's faults and checks,
// the thresholds used and a summary. Says on `err` why a file cannot be read, or read whole
// (its whole traces are checked); the exit status, as show_segy's: QC findings change none.
int show_qc(std::FILE* out, std::FILE* err, const std::string& path, const qc::thresholds& limits);

}  // namespace trimbora::show
