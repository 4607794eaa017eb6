// trimbora-look FILE.sgy [--record N]... [-o DIR] [--gain record|trace] ...: a PNG picture of
// every shot gather (field record) of a SEG-Y file, for the check people do by eye.
#include <cstdio>
#include <string>
#include <vector>

#include "look/command_line.h"
#include "look/draw_record.h"
#include "look/look_run.h"
#include "look/messages.h"
#include "platform/interrupts.h"
#include "platform/main_guard.h"
#include "platform/version.h"

namespace {

int look(int argc, char** argv) {
    using namespace trimbora::look;
    const parsed_command parsed =
        parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::fputs(usage_text, stdout);
        return 0;
    }
    if (parsed.version) {
        std::fputs(("trimbora-look " + std::string(trimbora::platform::version) + "\n").c_str(),
                   stdout);
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "trimbora-look: %s\n%s", parsed.error.c_str(), usage_text);
        return status_usage;
    }
    trimbora::platform::install_interrupt_handlers();
    const int status = run_look(parsed.what, stdout, stderr);
    release_drawing_caches();
    std::fflush(stdout);
    if (const int signal_number = trimbora::platform::pending_interrupt(); signal_number != 0)
        trimbora::platform::end_by_signal(signal_number);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace trimbora::look;
    return trimbora::platform::guard_main(
        [&] { return look(argc, argv); },
        [] {
            std::fputs("trimbora-look: out of memory\n", stderr);
            return status_stopped;
        },
        [](const char* what) {
            std::fprintf(stderr, "trimbora-look: stopped by a failure: %s\n",
                         what ? what : "unknown");
            return status_stopped;
        });
}
