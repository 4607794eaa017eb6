#include <io.h>

#include <cstdio>

#include "platform/standard_descriptors.h"

namespace trimbora::platform {

// A program started without a standard handle (a detached process, a handle closed by its
// parent) has a C stream on no descriptor: it is opened on NUL, and the handle set to match.
// Files the program opens never take descriptors 0-2 there, so this only keeps its writes from
// failing.
void open_missing_standard_descriptors() {
    std::FILE* const streams[] = {stdin, stdout, stderr};
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        const intptr_t handle = _get_osfhandle(descriptor);
        if (handle != -1 && handle != -2) continue;
        // Where even NUL cannot be had, the stream stays as it was and its writes fail.
        if (!std::freopen("NUL", descriptor == 0 ? "r" : "w", streams[descriptor])) continue;
    }
}

}  // namespace trimbora::platform
