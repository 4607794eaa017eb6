/*
 * Wraps each system's 64-bit seek and tell calls behind one pair of functions, chosen at compile
 * time.
 */
#include "platform/file_position.h"

namespace trimbora::platform {

#ifdef _WIN32

bool seek_file(std::FILE* stream, std::int64_t offset, int origin) {
    return _fseeki64(stream, offset, origin) == 0;
}

std::int64_t tell_file(std::FILE* stream) {
    return _ftelli64(stream);
}

#else

// A 32-bit system needs _FILE_OFFSET_BITS=64 for this.
static_assert(sizeof(off_t) >= sizeof(std::int64_t), "off_t must hold 64-bit file offsets");

bool seek_file(std::FILE* stream, std::int64_t offset, int origin) {
    return fseeko(stream, static_cast<off_t>(offset), origin) == 0;
}

std::int64_t tell_file(std::FILE* stream) {
    // The cast keeps the sign, so ftello's -1 on failure reaches the caller as -1.
    return static_cast<std::int64_t>(ftello(stream));
}

#endif

}  // namespace trimbora::platform
