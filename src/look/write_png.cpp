#include "look/write_png.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/finish_staged_output.h"
#include "platform/interrupts.h"
#include "platform/staged_output.h"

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
        // A stopping signal ends the picture being written (its handler only notes it).
        if (platform::pending_interrupt() != 0) {
            sink->error_number = EINTR;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        const ssize_t n = write(sink->fd, data, length);
        // The retry passes the interrupt check again, so a stopping signal ends the loop while
        // other signals do not.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so EIO stands in and the sink still shows a
            // failure.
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
    // No errno in the sink means that cairo failed outside the callback, and only its own status
    // text can explain it.
    if (sink.error_number == 0) cairo_failure = cairo_status_to_string(written);
    return sink.error_number;
}

std::string write_png(cairo_surface_t* surface, const std::filesystem::path& path) {
    if (const cairo_status_t drawn = cairo_surface_status(surface); drawn != CAIRO_STATUS_SUCCESS)
        return std::string("cannot draw: ") + cairo_status_to_string(drawn);
    const std::string name = path.string();
    platform::staged_output out = platform::open_staged_output(name);
    if (out.descriptor < 0) return "cannot write " + name + ": " + std::strerror(out.error_number);
    std::string cairo_failure;
    const int error_number = write_png_to(surface, out.descriptor, cairo_failure);
    const bool whole = error_number == 0 && cairo_failure.empty();
    const platform::finished_output finished = platform::finish_staged_output(out, whole, true);
    if (!whole)
        return "cannot write " + name + ": " +
               (error_number != 0 ? std::strerror(error_number) : cairo_failure);
    // The temporary holds the whole picture, and the line names it: it stays.
    if (finished.end == platform::staged_end::kept_in_temporary)
        return "cannot rename " + finished.kept_in + " to " + name + ": " +
               std::strerror(finished.error_number);
    if (finished.end != platform::staged_end::committed)
        return "cannot write " + name + ": " + std::strerror(finished.error_number);
    return {};
}

}  // namespace trimbora::look
