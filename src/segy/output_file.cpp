#include "segy/output_file.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/byte_order.h"
#include "platform/files.h"
#include "platform/interrupts.h"
#include "platform/thread_waits.h"

namespace trimbora::segy {

// The thread that writes the buffers handed to it, in the order they were handed, and the first
// write that failed; the buffers handed after that one are dropped.
struct background_writer {
    struct handed_buffer {
        const unsigned char* data;
        std::size_t size;
        const record_mark* marks;
        std::size_t mark_count;
    };
    static constexpr std::uint64_t stop = ~std::uint64_t{0};
    int descriptor = -1;
    std::vector<handed_buffer> handed_buffers;  // by hand-over number, modulo the buffer count
    std::atomic<std::uint64_t> handed{0};   // buffers handed over so far; `stop` ends the thread
    std::atomic<std::uint64_t> written{0};  // of them, written or dropped
    std::atomic<bool> failed{false};        // set once `failure` and `failed_number` are
    write_error failure{};
    std::uint64_t failed_number = 0;  // the hand-over whose write failed
    std::thread thread;
};

namespace {

// Writes `size` bytes from `data`; returns how many the file took, and the reason it stopped in
// `error_number` when that is fewer.
std::size_t write_all(int descriptor, const unsigned char* data, std::size_t size,
                      int& error_number) {
    std::size_t done = 0;
    while (done < size) {
        const std::int64_t n = platform::write_some(descriptor, data + done, size - done);
        // A signal that asks the program to stop ends the write; any other is ignored.
        if (n < 0 && errno == EINTR && platform::pending_interrupt() == 0) continue;
        if (n <= 0) {
            error_number = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

write_error failure_in_buffer(const record_mark* marks, std::size_t mark_count, std::size_t taken,
                              int error_number) {
    // The first record not taken whole; a failure on a record's last byte is that record's.
    const record_mark* end = marks + mark_count;
    const record_mark* failed = std::upper_bound(
        marks, end, taken, [](std::size_t at, const record_mark& mark) { return at < mark.end; });
    const record_mark mark = failed != end ? *failed : end[-1];
    return write_error{mark.kind, mark.trace_number, error_number};
}

void write_in_background(background_writer& writer) {
    // The stopping signals go to the converter's own thread, which looks for them between
    // traces; a regular file's write does not wait for ever.
    const platform::interrupts_elsewhere signals_elsewhere;
    for (std::uint64_t next = 0;; ++next) {
        std::uint64_t handed = writer.handed.load(std::memory_order_acquire);
        while (handed == next) {
            writer.handed.wait(handed, std::memory_order_acquire);
            handed = writer.handed.load(std::memory_order_acquire);
        }
        if (handed == background_writer::stop) return;
        const background_writer::handed_buffer& buffer =
            writer.handed_buffers[next % writer.handed_buffers.size()];
        if (!writer.failed.load(std::memory_order_relaxed)) {
            int error_number = 0;
            const std::size_t taken =
                write_all(writer.descriptor, buffer.data, buffer.size, error_number);
            if (taken != buffer.size) {
                writer.failure =
                    failure_in_buffer(buffer.marks, buffer.mark_count, taken, error_number);
                writer.failed_number = next;
                writer.failed.store(true, std::memory_order_release);
            }
        }
        writer.written.store(next + 1, std::memory_order_release);
        writer.written.notify_one();
    }
}

// Without a thread to be had, every buffer is written in turn.
void start_writer(output_file& out) {
    auto writer = std::make_unique<background_writer>();
    writer->descriptor = out.descriptor;
    writer->handed_buffers.resize(out.buffer_count);
    try {
        writer->thread = std::thread(write_in_background, std::ref(*writer));
        out.writer = std::move(writer);
    } catch (const std::system_error&) {
    }
}

void wait_until_written(background_writer& writer, std::uint64_t count) {
    std::uint64_t written = writer.written.load(std::memory_order_acquire);
    while (written < count) {
        writer.written.wait(written, std::memory_order_acquire);
        written = writer.written.load(std::memory_order_acquire);
    }
}

// Throws, once, the failure of one of the first `waited_for` buffers handed over, which the caller
// waited for: a failure shows at the same hand-over however fast the thread was. What was gathered
// since is dropped: nothing is written behind the bytes the file refused.
void report_writer_failure(output_file& out, std::uint64_t waited_for) {
    const background_writer& writer = *out.writer;
    if (out.writer_failure_reported || !writer.failed.load(std::memory_order_acquire) ||
        writer.failed_number >= waited_for)
        return;
    out.writer_failure_reported = true;
    out.used = 0;
    out.mark_count = 0;
    throw out.writer->failure;
}

// Once everything handed over is written, ends the thread; true when a write failed.
bool stop_writer(output_file& out) {
    if (!out.writer) return false;
    background_writer& writer = *out.writer;
    wait_until_written(writer, writer.handed.load(std::memory_order_relaxed));
    const bool failed = writer.failed.load(std::memory_order_acquire);
    writer.handed.store(background_writer::stop, std::memory_order_release);
    writer.handed.notify_one();
    writer.thread.join();
    out.writer.reset();
    return failed;
}

// Gives the filled buffer to the thread and goes on in the next one, once the thread has
// written what that one held.
void hand_to_writer(output_file& out) {
    background_writer& writer = *out.writer;
    const std::uint64_t number = writer.handed.load(std::memory_order_relaxed);
    writer.handed_buffers[number % out.buffer_count] = {out.buffer, out.used, out.marks,
                                                        out.mark_count};
    writer.handed.store(number + 1, std::memory_order_release);
    writer.handed.notify_one();
    // The next buffer was last handed over as number + 1 - buffer_count.
    const std::uint64_t waited_for =
        number + 2 >= out.buffer_count ? number + 2 - out.buffer_count : 0;
    wait_until_written(writer, waited_for);
    out.filling = (out.filling + 1) % out.buffer_count;
    out.buffer = out.first_buffer + out.filling * out.capacity;
    out.marks = out.first_marks + out.filling * marks_needed(out.capacity);
    out.used = 0;
    out.mark_count = 0;
    report_writer_failure(out, waited_for);
}

// A regular output takes its blocks 64 MiB at a time ahead of the writes: ext4 then finds room
// once per step instead of page by page (a third less of the system's time for each byte
// written), and a rename over an older output has no delayed allocation to flush. What is left
// beyond the end is given back when the file is closed.
constexpr std::uint64_t reservation_step = std::uint64_t{64} << 20;

void reserve_for(output_file& out, std::size_t size) {
    out.handed_over += size;
    if (!out.regular || out.handed_over <= out.reserved_end) return;
    platform::reserve_space_ahead(out.descriptor, out.reserved_end, reservation_step);
    out.reserved_end += reservation_step;
}

void give_back_reserved(const output_file& out) {
    std::uint64_t size = 0;
    if (out.reserved_end > 0 && platform::regular_file_size(out.descriptor, size) &&
        size < out.reserved_end)
        platform::truncate_to(out.descriptor, size);
}

// Hands the buffer to the file: to the thread, or here and now when there is none.
void hand_over(output_file& out) {
    if (out.used == 0) return;
    reserve_for(out, out.used);
    if (out.writer) {
        hand_to_writer(out);
        return;
    }
    int error_number = 0;
    const std::size_t taken = write_all(out.descriptor, out.buffer, out.used, error_number);
    const std::size_t used = std::exchange(out.used, 0);
    const std::size_t mark_count = std::exchange(out.mark_count, 0);
    if (taken != used) throw failure_in_buffer(out.marks, mark_count, taken, error_number);
}

void append(output_file& out, const void* data, std::size_t size, record_kind kind) {
    if (size == 0) return;
    if (data != out.buffer + out.used) {
        if (out.used + size > out.capacity) hand_over(out);
        if (size > out.capacity) {
            flush_output(out);
            reserve_for(out, size);
            int error_number = 0;
            if (write_all(out.descriptor, static_cast<const unsigned char*>(data), size,
                          error_number) != size)
                throw write_error{kind, out.traces_written, error_number};
            return;
        }
        std::memcpy(out.buffer + out.used, data, size);
    }
    out.used += size;
    out.marks[out.mark_count++] = record_mark{out.used, kind, out.traces_written};
}

}  // namespace

void attach_output(output_file& out, int descriptor, const std::string& name) {
    stop_writer(out);
    out.name = name;
    out.filling = 0;
    out.buffer = out.first_buffer;
    out.marks = out.first_marks;
    out.writer_failure_reported = false;
    out.used = 0;
    out.mark_count = 0;
    out.traces_written = 0;
    out.handed_over = 0;
    out.reserved_end = 0;
    std::uint64_t size = 0;
    out.regular = descriptor >= 0 && platform::regular_file_size(descriptor, size);
    out.descriptor = descriptor;
    out.error_number = 0;
    if (out.regular && out.buffer_count > 1 && platform::atomic_waits_wake) start_writer(out);
}

bool open_output(output_file& out, const std::string& name) {
    attach_output(out, platform::open_for_writing(name), name);
    out.error_number = out.descriptor < 0 ? errno : 0;
    return out.descriptor >= 0;
}

void flush_output(output_file& out) {
    hand_over(out);
    if (!out.writer) return;
    const std::uint64_t handed = out.writer->handed.load(std::memory_order_relaxed);
    wait_until_written(*out.writer, handed);
    report_writer_failure(out, handed);
}

void write_reel_header(output_file& out, const reel_header& reel) {
    // Only a regular file holding bytes has old bytes to drop; a device or a pipe is written as
    // it is. An empty file is left alone: truncating one marks it on ext4 for a flush of all
    // that is written to it at close, which the converter would then wait for.
    std::uint64_t size = 0;
    if (platform::regular_file_size(out.descriptor, size) && size > 0 &&
        !platform::truncate_to_start(out.descriptor))
        throw write_error{record_kind::reel_header, 0, errno};
    append(out, reel.bytes.data(), reel.bytes.size(), record_kind::reel_header);
    flush_output(out);
}

void write_trace(output_file& out, const trace_header& header, std::uint32_t* samples,
                 std::uint32_t sample_count) {
    if constexpr (platform::host_order != platform::byte_order::little) {
        for (std::uint32_t i = 0; i < sample_count; ++i)
            platform::store_le32(&samples[i], samples[i]);
    }
    ++out.traces_written;
    append(out, header.bytes.data(), header.bytes.size(), record_kind::trace_header);
    append(out, samples, std::size_t{sample_count} * 4, record_kind::samples);
}

std::uint32_t* samples_slot(output_file& out, std::uint32_t count) {
    const std::size_t needed = trace_header::byte_count + std::size_t{count} * 4;
    if (!out.buffer || needed > out.capacity) return nullptr;
    if (out.used + needed > out.capacity) hand_over(out);
    unsigned char* slot = out.buffer + out.used + trace_header::byte_count;
    if (reinterpret_cast<std::uintptr_t>(slot) % alignof(std::uint32_t) != 0) return nullptr;
    return reinterpret_cast<std::uint32_t*>(slot);
}

bool close_output(output_file& out) {
    if (out.descriptor < 0) return false;
    flush_output(out);
    stop_writer(out);
    give_back_reserved(out);
    const int descriptor = out.descriptor;
    out.descriptor = -1;
    if (platform::close_file(descriptor) == 0) return true;
    out.error_number = errno;
    return false;
}

output_file::output_file(unsigned char* reusable, std::size_t bytes, record_mark* record_marks,
                         std::size_t buffers)
    : buffer(reusable),
      capacity(bytes),
      marks(record_marks),
      first_buffer(reusable),
      first_marks(record_marks),
      buffer_count(buffers) {}

output_file::~output_file() {
    // A run that stops early keeps what it had written, as far as the file takes it.
    if (descriptor < 0) return;
    // Nothing is written behind the bytes the file refused.
    if (stop_writer(*this)) used = 0;
    int ignored = 0;
    write_all(descriptor, buffer, used, ignored);
    give_back_reserved(*this);
    platform::close_file(descriptor);
}

}  // namespace trimbora::segy
