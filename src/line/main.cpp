// trimbora-line [OPTIONS] FOLDER | FILE...: a recorder's folder (or the files named) to the line's
// standard SEG-Y, one output per recording, in one pass with one report.
#include <cstdio>
#include <limits>
#include <string>

#include "line/line_options.h"
#include "line/line_run.h"
#include "line/watch_run.h"
#include "platform/front_end.h"
#include "platform/interrupts.h"
#include "platform/version.h"
#include "words/qc_options.h"

namespace {

using namespace trimbora;

// Rows with takes_value set consume a value from the command line; the others are switches that
// stand alone.
constexpr platform::option_row own_options[] = {
    {.name = "-o", .other_name = "--output", .takes_value = true},
    {.name = "--dictionary", .takes_value = true},
    {.name = "--suggest"},
    {.name = "--rev1"},
    {.name = "--ieee"},
    {.name = "--little-endian"},
    {.name = "--plan"},
    {.name = "--notes"},
    {.name = "--json"},
    {.name = "--qc"},
    {.name = "--watch"},
    {.name = "--settle", .takes_value = true},
    {.name = "--once"},
    {.name = "--pictures", .takes_value = true},
};
// The table in line_program refers to this combined array, so the thresholds' options are parsed
// together with this program's own rows.
constexpr auto options = words::with_qc_options(own_options);

// At least one name is required, and the upper bound is the largest size_t, so a long list of
// files is not turned down for its length. Running out of memory and other failures share status
// 5.
constexpr platform::program_interface line_program{
    .name = "trimbora-line",
    .version = platform::version,
    .table = {.options = options,
              .least_names = 1,
              .most_names = std::numeric_limits<std::size_t>::max(),
              .names = "FOLDER or FILE..."},
    .usage =
        "usage: trimbora-line [-o DIR] [--dictionary FILE | --suggest] [--rev1] [--ieee] "
        "[--little-endian] [--plan] [--notes] [--json] [--qc [--qc-THRESHOLD X]...] FOLDER\n"
        "       trimbora-line [OPTIONS] FILE...\n"
        "       trimbora-line --watch [--settle S] [--once] [--pictures DIR] [-o DIR] "
        "[--dictionary FILE] [--qc-THRESHOLD X]... FOLDER\n",
    .help = "Writes a recorder's SEG-2 files as standard SEG-Y, one output per recording.\n",
    .usage_status = line::status::usage,
    .memory_line = "out of memory",
    .memory_status = line::status::system_failure,
    .failure_status = line::status::system_failure,
};

int run(const platform::parsed_command_line& parsed) {
    line::line_options options;
    std::string why;
    // Options that cannot be used end the program here, before the handlers are installed and
    // before either run starts.
    if (!line::read_line_options(parsed, options, why))
        return platform::refuse_usage(line_program, why);
    // The handlers go in before the run, so that an interruption during it comes back through
    // signal_number and the run can return normally.
    platform::install_interrupt_handlers();
    int signal_number = 0;
    int status = options.watch ? line::run_watch(options, stdout, signal_number)
                               : line::run_line(options, stdout, signal_number);
    // The run has returned by now, so its own objects are already destroyed. The flush comes first
    // because a process ended by a signal does not write out what stdio still buffers.
    if (signal_number != 0) {
        std::fflush(stdout);
        platform::end_by_signal(signal_number);
    }
    // Buffered report text may fail only when it is finally written, so this check comes last. The
    // maximum keeps the worse status: a 1 becomes 4, while a 5 stays 5.
    if (!platform::standard_output_written(line_program))
        status = std::max(status, line::status::write_failed);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    return platform::run_program<line_program>(argc, argv, run);
}
