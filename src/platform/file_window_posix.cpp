#include <sys/mman.h>
#include <unistd.h>

#include "platform/file_window.h"

namespace trimbora::platform {

std::size_t window_granularity() {
    return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// A private mapping: read-only pages are the system's cache itself, written ones become copies.
unsigned char* open_window(int descriptor, std::uint64_t offset, std::size_t length,
                           bool writable) {
    const int protection = writable ? PROT_READ | PROT_WRITE : PROT_READ;
    void* mapped =
        ::mmap(nullptr, length, protection, MAP_PRIVATE, descriptor, static_cast<off_t>(offset));
    return mapped == MAP_FAILED ? nullptr : static_cast<unsigned char*>(mapped);
}

void close_window(unsigned char* window, std::size_t length) {
    if (window) ::munmap(window, length);
}

}  // namespace trimbora::platform
