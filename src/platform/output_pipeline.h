#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>

#include "platform/interrupts.h"

// Every program writes its files through this: N buffers of B bytes, the one filled by the caller
// handed to a writer while the next fills. The writer is one job function, run on a thread of its
// own or, where no thread can be had or trusted, by the caller at the hand-over: the same code,
// the same writes, the same bytes.
namespace trimbora::platform {

// Whether a thread may wait on a std::atomic for another's notify. libstdc++ before GCC 13 can
// lose the wake-up where it has no futex to wait on (MinGW-w64's, for Windows), and the waiting
// thread would never wake: the pipeline then writes each buffer in the caller.
#if defined(_GLIBCXX_RELEASE) && _GLIBCXX_RELEASE < 13 && !defined(_GLIBCXX_HAVE_LINUX_FUTEX)
inline constexpr bool atomic_waits_wake = false;
#else
inline constexpr bool atomic_waits_wake = true;
#endif

// Writes the `size` bytes from `data`: how many the file took, and why it stopped in
// `error_number` when fewer. A stopping signal ends a write that could wait for ever (EINTR): one
// it broke off, and one not yet begun on anything but a regular file (a FIFO whose reader has
// stopped reading, a device); any other signal's break is retried. A write that takes nothing is
// a full device (ENOSPC).
std::size_t write_all(int descriptor, const void* data, std::size_t size, int& error_number);

inline constexpr std::size_t max_output_buffers = 8;

// The first write that did not take its whole buffer.
struct output_failure {
    std::size_t buffer;  // which one, from 0
    std::size_t taken;   // its bytes that the file took
    int error_number;
};

struct output_pipeline {
    // `count` buffers (at most max_output_buffers) of `bytes` bytes one after the other from
    // `buffers`, which outlive it.
    output_pipeline(unsigned char* buffers, std::size_t bytes, std::size_t count);
    ~output_pipeline();  // stop_output
    output_pipeline(const output_pipeline&) = delete;
    output_pipeline& operator=(const output_pipeline&) = delete;

    unsigned char* first;
    std::size_t buffer_bytes;
    std::size_t buffer_count;
    int descriptor = -1;
    std::size_t filling = 0;                              // the buffer the caller fills
    bool threaded = false;                                // written by `thread`, else by the caller
    std::array<std::size_t, max_output_buffers> sizes{};  // bytes handed over, by buffer
    std::atomic<std::uint64_t> handed{0};   // hand-overs so far; a stop value ends the thread
    std::atomic<std::uint64_t> written{0};  // of them, written or dropped
    std::atomic<bool> failed{false};        // set once `failure` and `failed_number` are
    output_failure failure{};
    std::uint64_t failed_number = 0;  // the hand-over whose write failed
    bool reported = false;            // from then on, everything reports it
    std::thread thread;
    // While the thread lives the stopping signals go to it, so that its write blocked on a FIFO
    // returns EINTR; the caller looks for them between its own steps.
    std::unique_ptr<interrupts_elsewhere> signals_elsewhere;
};

// Writes to `descriptor` from the first buffer on, on a thread when `threaded` is asked for, there
// are several buffers, atomic_waits_wake and a thread can be had. The descriptor stays the
// caller's.
void start_output(output_pipeline& p, int descriptor, bool threaded);

inline unsigned char* filling_buffer(const output_pipeline& p) {
    return p.first + p.filling * p.buffer_bytes;
}

// Hands the first `size` bytes of the filling buffer to the writer, and goes on in the next one
// once what that one held is written. A failed write is reported when its buffer is to be filled
// again, `buffer_count` - 1 hand-overs later, or at finish_output, however fast the writer was,
// so that it shows at the same point on every system and every kind of file; the buffers handed
// after it are dropped. Null, or the failure: once reported, every later call reports it again.
const output_failure* hand_over(output_pipeline& p, std::size_t size);

// Waits until everything handed over is written. Null, or the failure.
const output_failure* finish_output(output_pipeline& p);

// Once everything handed over is written, ends the thread; true when a write failed.
bool stop_output(output_pipeline& p);

}  // namespace trimbora::platform
