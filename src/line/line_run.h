#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "line/segy_revision.h"
#include "qc/thresholds.h"

// trimbora-line's run: the recordings of a folder or of the files named, each written as one
// standard SEG-Y output, and one report of what came of them.
namespace trimbora::line {

// The statuses; with several, the highest wins.
namespace status {
inline constexpr int converted = 0;
inline constexpr int files_skipped = 1;  // cut short, damaged, or would have stopped the converter
inline constexpr int usage = 2;
inline constexpr int refused = 3;  // before anything was written
inline constexpr int write_failed = 4;
inline constexpr int system_failure = 5;  // out of memory too
}  // namespace status

struct line_options {
    std::vector<std::string> names;  // one folder, or the files in the order given
    std::string output_folder;       // empty: the current folder
    std::string dictionary;          // empty: the current folder's
    bool suggest = false;            // each recording's suggested dictionary, not a file's
    segy_revision revision = segy_revision::rev2_1;
    bool ieee = false;
    bool little_endian = false;  // also the converter's own file, NAME.le.sgy
    bool plan = false;           // say what would be written, write nothing
    bool notes = false;          // list the notes about the dictionary, write nothing
    bool json = false;           // the report as JSON Lines
    bool qc = false;             // each record checked as it is converted
    qc::thresholds qc_limits;
    std::vector<std::string> arguments;  // as given, for the command that lists the notes
    bool watch = false;                  // take the folder's files as they come (watch_run.h)
    double settle = 2;                   // seconds a file's size and time stay before it is taken
    bool once = false;                   // take what is there, then stop
    std::string pictures;                // a folder for a picture of each shot, or none
    std::string picture_program;         // the trimbora-look that draws them
};

// The report on `out`; the status. Ends by signal through the caller: `ended_by_signal` set.
int run_line(const line_options& options, std::FILE* out, int& ended_by_signal);

}  // namespace trimbora::line
