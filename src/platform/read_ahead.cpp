#include "platform/read_ahead.h"

#include <algorithm>
#include <functional>
#include <new>
#include <system_error>

#include "platform/files.h"
#include "platform/interrupts.h"
#include "platform/output_pipeline.h"

namespace trimbora::platform {

namespace {

constexpr std::uint64_t stop = ~std::uint64_t{0};

// How long the caller looks for a chunk before it sleeps: on a virtual machine a thread woken
// from a futex takes tens of microseconds to run again, longer than the reading thread needs for
// a chunk, so that a short wait is cheaper spent spinning (about 40 microseconds).
constexpr int spins_before_sleeping = 2048;

inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

unsigned char* slot_data(const read_ahead& r, std::size_t index) {
    return r.memory.get() + index * (r.room + r.chunk) + r.room;
}

// One file, chunk after chunk into the slots the caller has given back, until its end (a chunk
// of no bytes, which the caller takes as the others) or until the caller cancels.
void read_file(read_ahead& r) {
    std::uint64_t offset = r.from;
    for (std::uint64_t number = 0;; ++number) {
        std::uint64_t released = r.released.load(std::memory_order_acquire);
        while (released != stop && number - released >= read_ahead_slots) {
            r.released.wait(released, std::memory_order_acquire);
            released = r.released.load(std::memory_order_acquire);
        }
        if (released == stop) return;
        const std::size_t index = number % read_ahead_slots;
        unsigned char* data = slot_data(r, index);
        std::size_t size = 0;
        if (offset < r.to) {
            const auto wanted =
                static_cast<std::size_t>(std::min<std::uint64_t>(r.chunk, r.to - offset));
            const std::int64_t got = read_some_at(r.descriptor, data, wanted, offset);
            size = got > 0 ? static_cast<std::size_t>(got) : 0;
        }
        r.chunks[index] = read_chunk{data, offset, size};
        r.produced.store(number + 1, std::memory_order_release);
        r.produced.notify_one();
        if (size == 0) return;
        offset += size;
    }
}

void read_on_thread(read_ahead& r) {
    // The stopping signals go to the threads that look for them.
    const interrupts_elsewhere signals_elsewhere;
    for (std::uint64_t seen = 0;;) {
        std::uint64_t job = r.job.load(std::memory_order_acquire);
        while (job == seen) {
            r.job.wait(job, std::memory_order_acquire);
            job = r.job.load(std::memory_order_acquire);
        }
        if (job == stop) return;
        read_file(r);
        seen = job;
        r.finished.store(job, std::memory_order_release);
        r.finished.notify_one();
    }
}

}  // namespace

read_ahead::read_ahead(std::size_t room_before, std::size_t chunk_bytes)
    : room(room_before), chunk(chunk_bytes) {}

read_ahead::~read_ahead() {
    if (!started) return;
    end_reading(*this);
    job.store(stop, std::memory_order_release);
    job.notify_one();
    thread.join();
}

bool read_ahead_available() {
    return atomic_waits_wake;
}

bool begin_reading(read_ahead& r, int descriptor, std::uint64_t from, std::uint64_t to) {
    end_reading(r);
    if (!r.usable || !read_ahead_available()) return false;
    if (!r.memory) {
        r.memory.reset(new (std::nothrow) unsigned char[read_ahead_slots * (r.room + r.chunk)]);
        if (!r.memory) {
            r.usable = false;
            return false;
        }
    }
    if (!r.started) {
        try {
            r.thread = std::thread(read_on_thread, std::ref(r));
        } catch (const std::system_error&) {
            r.usable = false;
            return false;
        }
        r.started = true;
    }
    // The thread is between jobs: it reads none of these until `job` changes.
    r.descriptor = descriptor;
    r.from = from;
    r.to = to;
    r.produced.store(0, std::memory_order_relaxed);
    r.released.store(0, std::memory_order_relaxed);
    r.taken = 0;
    r.ended = false;
    r.job.store(r.job.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    r.job.notify_one();
    r.reading = true;
    return true;
}

read_chunk take_chunk(read_ahead& r) {
    // After the end, the end again: the thread has left the file.
    if (r.ended) return read_chunk{nullptr, r.to, 0};
    std::uint64_t produced = r.produced.load(std::memory_order_acquire);
    for (int spin = 0; produced <= r.taken && spin < spins_before_sleeping; ++spin) {
        relax();
        produced = r.produced.load(std::memory_order_acquire);
    }
    while (produced <= r.taken) {
        r.produced.wait(produced, std::memory_order_acquire);
        produced = r.produced.load(std::memory_order_acquire);
    }
    const read_chunk chunk = r.chunks[r.taken++ % read_ahead_slots];
    r.ended = chunk.size == 0;
    return chunk;
}

void release_chunk(read_ahead& r) {
    r.released.store(r.released.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    r.released.notify_one();
}

void end_reading(read_ahead& r) {
    if (!r.reading) return;
    r.released.store(stop, std::memory_order_release);
    r.released.notify_one();
    const std::uint64_t job = r.job.load(std::memory_order_relaxed);
    std::uint64_t finished = r.finished.load(std::memory_order_acquire);
    while (finished != job) {
        r.finished.wait(finished, std::memory_order_acquire);
        finished = r.finished.load(std::memory_order_acquire);
    }
    r.reading = false;
}

}  // namespace trimbora::platform
