// trimbora-show FILE.sgy: what a SEG-Y file written by trimbora, or its standard copy, holds.
#include <cstdio>

#include "platform/console.h"
#include "show/show_segy.h"

int main(int argc, char** argv) {
    // Names as UTF-8 on every system (Windows hands them over in its code page otherwise).
    trimbora::platform::utf8_arguments arguments =
        trimbora::platform::program_arguments(argc, argv);
    argc = arguments.argc();
    argv = arguments.argv.data();
    if (argc != 2) {
        std::fputs("usage: trimbora-show FILE.sgy\n", stderr);
        return 2;
    }
    return trimbora::show::show_segy(stdout, stderr, argv[1]);
}
