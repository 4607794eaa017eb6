/*
 * Turns a drawn cairo surface into a PNG on disk. The encoder hands its bytes to a callback that
 * gathers them in a fixed buffer and passes each full buffer to an output pipeline over the
 * descriptor. The first system error is carried in the sink, so a failure is told either as an
 * errno or as cairo's own words. The path version wraps this in a staged output, which gets its
 * name only when the whole picture has been written.
 */
#include "picture/write_png.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "picture/png_encoder.h"
#include "platform/finish_staged_output.h"
#include "platform/interrupts.h"
#include "platform/output_pipeline.h"
#include "platform/staged_output.h"

namespace trimbora::look {

namespace {

// Where cairo's PNG stream goes: a pipeline of one buffer over the file descriptor, and the errno
// of the write that failed, so that the message gives the system's reason rather than cairo's
// generic one.
struct png_sink {
    static constexpr std::size_t buffer_bytes = 64 << 10;
    // The pipeline works in `buffer`, so `buffer` must stay declared before it: members are
    // constructed in that order and destroyed in reverse.
    explicit png_sink(int fd) : pipeline(buffer.data(), buffer_bytes, 1) {
        platform::start_output(pipeline, fd, false);
    }
    std::array<unsigned char, buffer_bytes> buffer;
    platform::output_pipeline pipeline;
    // Bytes in the filling buffer not yet handed over, from 0 to `buffer_bytes`.
    std::size_t used = 0;
    int error_number = 0;
};

bool failed(png_sink& sink, const platform::output_failure* failure) {
    if (failure) sink.error_number = failure->error_number;
    return failure != nullptr;
}

// True means failure, the opposite of write_to_sink. An empty buffer is not handed over and counts
// as success.
bool hand_over(png_sink& sink) {
    return sink.used > 0 &&
           failed(sink, platform::hand_over(sink.pipeline, std::exchange(sink.used, 0)));
}

// Splits data at the buffer's end: with 65000 bytes held and 1000 arriving, 536 fill the buffer,
// it is handed over, and 464 start the next.
bool write_to_sink(void* closure, const unsigned char* data, std::size_t length) {
    auto* sink = static_cast<png_sink*>(closure);
    while (length > 0) {
        // A full buffer waits here until more bytes come, so the last one, full or not, is left
        // for write_png_to.
        if (sink->used == png_sink::buffer_bytes && hand_over(*sink)) return false;
        const std::size_t part = std::min(length, png_sink::buffer_bytes - sink->used);
        std::memcpy(platform::filling_buffer(sink->pipeline) + sink->used, data, part);
        sink->used += part;
        data += part;
        length -= part;
    }
    return true;
}

}  // namespace

int write_png_to(cairo_surface_t* surface, int fd, std::string& cairo_failure) {
    if (const cairo_status_t drawn = cairo_surface_status(surface); drawn != CAIRO_STATUS_SUCCESS) {
        cairo_failure = cairo_status_to_string(drawn);
        return 0;
    }
    cairo_surface_flush(surface);
    // On the heap, because the sink holds its 64 KiB buffer within itself.
    auto sink = std::make_unique<png_sink>(fd);
    const png_encoded encoded = encode_png(surface, write_to_sink, sink.get());
    if (encoded == png_encoded::no_memory) {
        cairo_failure = cairo_status_to_string(CAIRO_STATUS_NO_MEMORY);
        return 0;
    }
    // The order matters: the remaining bytes are handed over before the output is finished, and
    // neither happens after a broken encoding.
    const bool written = encoded == png_encoded::whole && !hand_over(*sink) &&
                         !failed(*sink, platform::finish_output(sink->pipeline));
    // No system error was recorded, so the caller gets cairo's words; otherwise the returned errno
    // tells the reason.
    if (!written && sink->error_number == 0)
        cairo_failure = cairo_status_to_string(CAIRO_STATUS_WRITE_ERROR);
    return sink->error_number;
}

std::string write_png(cairo_surface_t* surface, const std::filesystem::path& path) {
    if (const cairo_status_t drawn = cairo_surface_status(surface); drawn != CAIRO_STATUS_SUCCESS)
        return std::string("cannot draw: ") + cairo_status_to_string(drawn);
    const std::string name = path.string();
    platform::staged_output out = platform::open_staged_output(name);
    if (out.descriptor < 0) return "cannot write " + name + ": " + std::strerror(out.error_number);
    std::string cairo_failure;
    int error_number = write_png_to(surface, out.descriptor, cairo_failure);
    // A stopping signal ends the picture being written: it does not take the name.
    if (error_number == 0 && cairo_failure.empty() && platform::pending_interrupt() != 0)
        error_number = EINTR;
    const bool whole = error_number == 0 && cairo_failure.empty();
    // Called for a failed picture too, with `whole` false, so that the staged output is ended on
    // either path.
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
