#include <cstdlib>

#include "platform/file_window.h"
#include "platform/files.h"

// The window is read into memory of its own: a private copy like a private mapping, without
// tying the file to a section object that would keep it from being replaced.
namespace trimbora::platform {

std::size_t window_granularity() {
    return 4096;
}

unsigned char* open_window(int descriptor, std::uint64_t offset, std::size_t length, bool) {
    auto* window = static_cast<unsigned char*>(std::malloc(length));
    if (window && !read_at(descriptor, window, length, offset)) {
        std::free(window);
        return nullptr;
    }
    return window;
}

void close_window(unsigned char* window, std::size_t) {
    std::free(window);
}

}  // namespace trimbora::platform
