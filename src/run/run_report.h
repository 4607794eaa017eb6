#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "run/messages.h"

namespace trimbora::run {

// What a run did, file by file, for the line it ends with when a person is watching.
struct run_report {
    std::uint32_t files_converted = 0;              // every trace written
    std::uint32_t files_cut_short = 0;              // some traces written, then the rest skipped
    std::uint32_t files_missing = 0;                // could not be opened
    std::uint32_t files_skipped = 0;                // read, but no trace of it written
    std::uint64_t traces_written = 0;               // handed to the output
    std::uint64_t traces_in_output = 0;             // whole in the output's file at the end
    std::uint64_t whole_traces_taken = UINT64_MAX;  // before a write failure: what the file took
    std::string output_name;                        // empty until the first name is known
    bool output_opened = false;
    bool output_touched =
        false;              // the output was written to (matters where it is written in place)
    bool replaced = false;  // the output's name holds this run's output
    output_fate fate = output_fate::left_as_it_was;  // when it does not
    std::string kept_in;     // the temporary that kept a conversion its name could not take
    int interrupted_by = 0;  // the signal that stopped the run
};

// One line: the files by outcome, the whole traces the output holds, the output's name and size
// or what became of it, the status.
void print_run_summary(std::FILE* stream, const run_report& report, int status);

}  // namespace trimbora::run
