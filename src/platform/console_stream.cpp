/*
 * Makes a stdio stream whose flushes go through write_whole, which retries interrupted writes. The
 * descriptor itself travels as the cookie, so there is nothing to allocate or free.
 */
#include "platform/console_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace trimbora::platform {

namespace {

ssize_t write_whole(void* cookie, const char* data, std::size_t size) {
    const int descriptor = static_cast<int>(reinterpret_cast<std::intptr_t>(cookie));
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(descriptor, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // Bytes already taken are reported as a short count; -1 is kept for when none were.
        if (n <= 0) return done > 0 ? static_cast<ssize_t>(done) : -1;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

}  // namespace

std::FILE* interrupt_safe_stream(int descriptor, std::FILE* fallback) {
    // With no close function, fclose flushes the stream but leaves the descriptor open.
    const cookie_io_functions_t functions{nullptr, write_whole, nullptr, nullptr};
    std::FILE* stream = ::fopencookie(
        reinterpret_cast<void*>(static_cast<std::intptr_t>(descriptor)), "w", functions);
    if (!stream) return fallback;
    if (::isatty(descriptor)) std::setvbuf(stream, nullptr, _IOLBF, BUFSIZ);
    return stream;
}

std::FILE* interrupt_safe_standard_output() {
    return interrupt_safe_stream(STDOUT_FILENO, stdout);
}

}  // namespace trimbora::platform
