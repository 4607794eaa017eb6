/*
 * Carries filled buffers to a descriptor in hand-over order, through one job that runs on a second
 * thread or in the caller. Two counters join the sides: the caller raises handed, the writer
 * raises written, and each waits on the other's. A hand-over's number modulo the buffer count
 * gives its buffer, so the caller refills one only after written has passed its last use. A
 * failure is held back until the count being waited for covers it.
 */
#include "platform/output_pipeline.h"

#include <cerrno>
#include <functional>
#include <system_error>

#include "platform/files.h"

namespace trimbora::platform {

namespace {

// The largest value, which no count of hand-overs reaches, so it can share the counter handed.
constexpr std::uint64_t stop = ~std::uint64_t{0};

// The writer's one job, on its thread or in the caller: the buffer of hand-over `number`, unless
// an earlier one failed (nothing goes behind the bytes the file refused).
void write_job(output_pipeline& p, std::uint64_t number) {
    const std::size_t index = number % p.buffer_count;
    if (!p.failed.load(std::memory_order_relaxed)) {
        int error_number = 0;
        const std::size_t size = p.sizes[index];
        const std::size_t taken =
            write_all(p.descriptor, p.first + index * p.buffer_bytes, size, error_number);
        if (taken != size) {
            // Filled in before failed is set with release, so whoever reads failed as true with
            // acquire sees these fields whole.
            p.failure = {index, taken, error_number};
            p.failed_number = number;
            p.failed.store(true, std::memory_order_release);
        }
    }
    // A dropped buffer counts too; otherwise the caller would wait for it for ever.
    p.written.store(number + 1, std::memory_order_release);
    if (p.threaded) p.written.notify_one();
}

void write_on_thread(output_pipeline& p) {
    for (std::uint64_t next = 0;; ++next) {
        std::uint64_t handed = p.handed.load(std::memory_order_acquire);
        while (handed == next) {
            p.handed.wait(handed, std::memory_order_acquire);
            handed = p.handed.load(std::memory_order_acquire);
        }
        // stop_output waits for all writes before it stores this value, so no buffer is left
        // behind here.
        if (handed == stop) return;
        write_job(p, next);
    }
}

void wait_until_written(output_pipeline& p, std::uint64_t count) {
    std::uint64_t written = p.written.load(std::memory_order_acquire);
    while (written < count) {
        p.written.wait(written, std::memory_order_acquire);
        written = p.written.load(std::memory_order_acquire);
    }
}

// The failure of one of the first `waited_for` hand-overs, which the caller waited for.
const output_failure* failure_due(output_pipeline& p, std::uint64_t waited_for) {
    // With 3 buffers and a failure in hand-over 0, hand-over 1 waits for a count of 0 and says
    // nothing; hand-over 2 waits for 1 and reports it.
    if (!p.reported && p.failed.load(std::memory_order_acquire) && p.failed_number < waited_for)
        p.reported = true;
    return p.reported ? &p.failure : nullptr;
}

// A regular file takes its bytes without waiting for a reader: a run that stops keeps what it
// had written to one.
bool never_waits(int descriptor) {
    const int saved = errno;
    std::uint64_t size = 0;
    const bool regular = regular_file_size(descriptor, size);
    errno = saved;
    return regular;
}

}  // namespace

std::size_t write_all(int descriptor, const void* data, std::size_t size, int& error_number) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < size) {
        if (pending_interrupt() != 0 && !never_waits(descriptor)) {
            error_number = EINTR;
            break;
        }
        const std::int64_t n = write_some(descriptor, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;  // looked at again above
        if (n <= 0) {
            error_number = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

output_pipeline::output_pipeline(unsigned char* buffers, std::size_t bytes, std::size_t count)
    : first(buffers), buffer_bytes(bytes), buffer_count(count) {}

output_pipeline::~output_pipeline() {
    stop_output(*this);
}

void start_output(output_pipeline& p, int descriptor, bool threaded) {
    // A writer from an earlier output must be gone before the counters it reads go back to 0.
    stop_output(p);
    p.descriptor = descriptor;
    p.filling = 0;
    p.handed.store(0, std::memory_order_relaxed);
    p.written.store(0, std::memory_order_relaxed);
    p.failed.store(false, std::memory_order_relaxed);
    p.reported = false;
    if (!threaded || p.buffer_count < 2 || !atomic_waits_wake) return;
    try {
        // Set before the thread starts, since write_job reads it there to decide whether to
        // notify.
        p.threaded = true;
        p.thread = std::thread(write_on_thread, std::ref(p));
    } catch (const std::system_error&) {
        p.threaded = false;  // the caller writes each buffer
        return;
    }
    // Made after the thread, which keeps the signals unblocked.
    p.signals_elsewhere = std::make_unique<interrupts_elsewhere>();
}

const output_failure* hand_over(output_pipeline& p, std::size_t size) {
    // Nothing more is handed over after a reported failure, and the filling buffer stays the same.
    if (p.reported) return &p.failure;
    const std::uint64_t number = p.handed.load(std::memory_order_relaxed);
    p.sizes[p.filling] = size;
    p.handed.store(number + 1, std::memory_order_release);
    if (p.threaded)
        p.handed.notify_one();
    else
        write_job(p, number);
    // The next buffer was last handed over as number + 1 - buffer_count.
    const std::uint64_t waited_for = number + 2 >= p.buffer_count ? number + 2 - p.buffer_count : 0;
    // Hand-over 2 of 3 buffers needs written to reach 1, which frees buffer 0, the next to fill.
    // With a single buffer it waits for its own write.
    wait_until_written(p, waited_for);
    p.filling = (p.filling + 1) % p.buffer_count;
    return failure_due(p, waited_for);
}

const output_failure* finish_output(output_pipeline& p) {
    const std::uint64_t handed = p.handed.load(std::memory_order_relaxed);
    wait_until_written(p, handed);
    return failure_due(p, handed);
}

bool stop_output(output_pipeline& p) {
    if (p.threaded) {
        wait_until_written(p, p.handed.load(std::memory_order_relaxed));
        p.handed.store(stop, std::memory_order_release);
        p.handed.notify_one();
        p.thread.join();
        p.threaded = false;
        p.signals_elsewhere.reset();
        // Puts a real count back in place of stop; a later finish_output would otherwise wait for
        // a count that never comes.
        p.handed.store(p.written.load(std::memory_order_relaxed), std::memory_order_relaxed);
    }
    return p.failed.load(std::memory_order_acquire);
}

}  // namespace trimbora::platform
