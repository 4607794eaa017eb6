// trimbora-show [--qc] FILE.sgy: what a SEG-Y file written by trimbora, or its standard copy,
// holds; or, with --qc, what its records' samples show.
#include <cstdio>
#include <string>

#include "platform/front_end.h"
#include "platform/version.h"
#include "show/show_qc.h"
#include "show/show_segy.h"
#include "words/qc_options.h"

namespace {

using namespace trimbora;

constexpr platform::option_row own_options[] = {{.name = "--qc"}};
constexpr auto options = words::with_qc_options(own_options);

constexpr platform::program_interface show_program{
    .name = "trimbora-show",
    .version = platform::version,
    .table = {.options = options, .least_names = 1, .most_names = 1, .names = "FILE.sgy"},
    .usage = "usage: trimbora-show [--qc [--qc-THRESHOLD X]...] FILE.sgy\n",
    .help = "",
    .usage_status = show::status_usage,
    .memory_line = "out of memory",
    .memory_status = show::status_stopped,
    .failure_status = show::status_stopped,
};

int show_file(const platform::parsed_command_line& parsed) {
    bool checked = false;
    qc::thresholds limits;
    std::string why;
    if (!words::read_qc_options(parsed, checked, limits, why))
        return platform::refuse_usage(show_program, why);
    const int status = checked ? show::show_qc(stdout, stderr, parsed.names[0], limits)
                               : show::show_segy(stdout, stderr, parsed.names[0]);
    // A listing that never arrived is no success, whatever the file held.
    return platform::standard_output_written(show_program) ? status : show::status_stopped;
}

}  // namespace

int main(int argc, char** argv) {
    return platform::run_program<show_program>(argc, argv, show_file);
}
