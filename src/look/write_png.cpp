#include "look/write_png.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace trimbora::look {

namespace {

// Where cairo's PNG stream goes: a file descriptor, and the errno of the write that failed, so
// that the message gives the system's reason rather than cairo's generic one.
struct png_sink {
    int fd = -1;
    int error_number = 0;
};

cairo_status_t write_to_sink(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<png_sink*>(closure);
    while (length > 0) {
        const ssize_t n = write(sink->fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            sink->error_number = n < 0 ? errno : EIO;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += n;
        length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

int write_png_to(cairo_surface_t* surface, int fd, std::string& cairo_failure) {
    png_sink sink{fd, 0};
    const cairo_status_t written = cairo_surface_write_to_png_stream(surface, write_to_sink, &sink);
    if (written == CAIRO_STATUS_SUCCESS) return 0;
    if (sink.error_number == 0) cairo_failure = cairo_status_to_string(written);
    return sink.error_number;
}

std::string write_png(cairo_surface_t* surface, const std::filesystem::path& path) {
    if (const cairo_status_t drawn = cairo_surface_status(surface); drawn != CAIRO_STATUS_SUCCESS)
        return std::string("cannot draw: ") + cairo_status_to_string(drawn);
    std::filesystem::path partial = path;
    partial += ".part";
    const int fd = open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return "cannot write " + partial.string() + ": " + std::strerror(errno);
    std::string cairo_failure;
    int error_number = write_png_to(surface, fd, cairo_failure);
    if (close(fd) != 0 && error_number == 0 && cairo_failure.empty()) error_number = errno;
    std::error_code ignored;
    if (error_number != 0 || !cairo_failure.empty()) {
        std::filesystem::remove(partial, ignored);
        return "cannot write " + partial.string() + ": " +
               (error_number != 0 ? std::strerror(error_number) : cairo_failure);
    }
    std::error_code renamed;
    std::filesystem::rename(partial, path, renamed);
    if (renamed) {
        std::filesystem::remove(partial, ignored);
        return "cannot rename " + partial.string() + " to " + path.filename().string() + ": " +
               renamed.message();
    }
    return {};
}

}  // namespace trimbora::look
