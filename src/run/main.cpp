#include <cstdio>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/console_stream.h"
#include "platform/front_end.h"
#include "platform/interrupts.h"
#include "platform/main_guard.h"
#include "platform/version.h"
#include "run/conversion_run.h"
#include "run/messages.h"
#include "run/work_buffers.h"

namespace {

using namespace trimbora;

// The converter has no options: its names are its arguments ("-1001.dat" too), a leading "--"
// aside. Its run says the usage, with status 1, for a wrong count, after the work buffers were
// had, and answers a lone --help or --version.
constexpr platform::program_interface converter{
    .name = "trimbora",
    .version = platform::version,
    .table = {.least_names = 2,
              .most_names = 3,
              .names = "first_seg2file number_of_files [shot_number]",
              .only_names = true},
    .usage = "",
    .help = "",
    .usage_status = 1,
    .memory_line = nullptr,
    .memory_status = run::status::out_of_memory,
    .say_out_of_memory = [] { run::report_out_of_memory(stdout); },
    .failure_status = 0,
    .say_failure = [](const char* what) { return run::report_unexpected_failure(stdout, what); },
};

int convert(char* program_name, const platform::parsed_command_line& parsed) {
    // The run reads argv as the converter always has: the program, then its two or three
    // arguments (a lone --help or --version as given).
    std::vector<std::string> arguments{program_name};
    if (parsed.request == platform::command_request::help) arguments.push_back("--help");
    if (parsed.request == platform::command_request::version) arguments.push_back("--version");
    if (parsed.request == platform::command_request::run ||
        parsed.request == platform::command_request::usage_error)
        arguments.insert(arguments.end(), parsed.names.begin(), parsed.names.end());
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(arguments.size());

    platform::install_interrupt_handlers();
    std::FILE* console = platform::interrupt_safe_standard_output();
    int signal_number = 0;
    // Inside the front end's guard, the run's own: what it printed comes first on its console.
    const int status = platform::guard_main(
        [&] {
            run::work_buffers buffers;
            const bool allocated = run::allocate_work_buffers(buffers);
            // The closing summary is for a person at a terminal; scripts read standard output
            // only.
            std::FILE* summary = platform::standard_error_is_terminal() ? stderr : nullptr;
            return run::run_conversion(argc, argv.data(), allocated ? &buffers : nullptr, console,
                                       summary, &signal_number);
        },
        [&] { return run::report_out_of_memory(console); },
        [&](const char* what) { return run::report_unexpected_failure(console, what); });
    if (signal_number != 0) platform::end_by_signal(signal_number);
    std::fflush(console);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    return platform::run_program<converter>(
        argc, argv,
        [&](const platform::parsed_command_line& parsed) { return convert(argv[0], parsed); });
}
