// trimbora-look FILE.sgy [--record N]... [-o DIR] [--gain record|trace] ...: a PNG picture of
// every shot gather (field record) of a SEG-Y file, for the check people do by eye.
#include <cstdio>

#include "look/command_line.h"
#include "look/look_run.h"
#include "look/messages.h"
#include "picture/draw_record.h"
#include "platform/front_end.h"
#include "platform/interrupts.h"
#include "platform/version.h"

namespace {

using namespace trimbora;

// Its usage is its help.
const platform::program_interface look_program{
    .name = "trimbora-look",
    .version = platform::version,
    .table = look::command_line,
    .usage = look::usage_text,
    .help = "",
    .usage_status = look::status_usage,
    .memory_line = "out of memory",
    .memory_status = look::status_stopped,
    .failure_status = look::status_stopped,
};

int look_at(const platform::parsed_command_line& parsed) {
    using namespace trimbora::look;
    const parsed_command command = command_of(parsed);
    if (!command.error.empty()) return platform::refuse_usage(look_program, command.error);
    platform::install_interrupt_handlers();
    int status = run_look(command.what, stdout, stderr);
    release_drawing_caches();
    // The names of the pictures written are what a script reads: not had, no success.
    if (!platform::standard_output_written(look_program)) status = status_stopped;
    if (const int signal_number = platform::pending_interrupt(); signal_number != 0)
        platform::end_by_signal(signal_number);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    return platform::run_program<look_program>(argc, argv, look_at);
}
