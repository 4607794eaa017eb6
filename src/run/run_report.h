#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace trimbora::run {

// What a run did, file by file, for the line it ends with when a person is watching.
struct run_report {
    std::uint32_t files_converted = 0;  // every trace written
    std::uint32_t files_cut_short = 0;  // some traces written, then the rest skipped
    std::uint32_t files_missing = 0;    // could not be opened
    std::uint32_t files_skipped = 0;    // read, but no trace of it written
    std::uint64_t traces_written = 0;   // whole in the output
    std::string output_name;            // empty until the first name is known
    bool output_opened = false;
};

// One line: the files by outcome, the traces written, the output's name and size, the status.
void print_run_summary(std::FILE* stream, const run_report& report, int status);

}  // namespace trimbora::run
