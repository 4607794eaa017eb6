// The Windows form of platform/console_stream.h: a console write is not broken off by the
// console's control events (they arrive on a thread of their own), so standard output serves as
// it is.
#include "platform/console_stream.h"

namespace trimbora::platform {

std::FILE* interrupt_safe_stream(int, std::FILE* fallback) {
    return fallback;
}

std::FILE* interrupt_safe_standard_output() {
    return stdout;
}

}  // namespace trimbora::platform
