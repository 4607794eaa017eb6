// trimbora-show FILE.sgy: what a SEG-Y file written by trimbora, or its standard copy, holds.
#include <cstdio>

#include "platform/main_guard.h"
#include "show/show_segy.h"

namespace {

// Exit statuses besides show_segy's: the command line, and a show stopped by memory running out
// or another failure of the system.
constexpr int status_usage = 2;
constexpr int status_stopped = 3;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: trimbora-show FILE.sgy\n", stderr);
        return status_usage;
    }
    return trimbora::platform::guard_main(
        [&] { return trimbora::show::show_segy(stdout, stderr, argv[1]); },
        [] {
            std::fputs("trimbora-show: out of memory\n", stderr);
            return status_stopped;
        },
        [](const char* what) {
            std::fprintf(stderr, "trimbora-show: stopped by a failure: %s\n",
                         what ? what : "unknown");
            return status_stopped;
        });
}
