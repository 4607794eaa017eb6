// trimbora-show FILE.sgy: what a SEG-Y file written by trimbora, or its standard copy, holds.
#include <cstdio>

#include "show/show_segy.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: trimbora-show FILE.sgy\n", stderr);
        return 2;
    }
    return trimbora::show::show_segy(stdout, stderr, argv[1]);
}
