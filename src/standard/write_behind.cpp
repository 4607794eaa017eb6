/*
 * Passes a fixed set of buffers round between the caller and a writer thread: take() hands out a
 * free one, the caller fills it, give() queues it, and run() writes it and puts it back on the
 * free list. One mutex guards the lists, the flags and the error, and one condition variable
 * serves the waiters, which recheck their own conditions. Buffers queued after a failure are still
 * recycled, so a caller waiting in take() is not left stuck.
 */
#include "standard/write_behind.h"

#include <cerrno>

#include "platform/files.h"
#include "platform/interrupts.h"

namespace trimbora::standard {

write_behind::write_behind(int fd) : fd_(fd) {
    for (std::size_t i = 0; i < buffer_count; ++i) {
        buffers_.push_back(std::make_unique_for_overwrite<unsigned char[]>(buffer_bytes));
        free_.push_back(buffers_.back().get());
    }
    thread_ = std::thread([this] { run(); });
    signals_elsewhere_ = std::make_unique<platform::interrupts_elsewhere>();
}

write_behind::~write_behind() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    signals_elsewhere_.reset();
}

unsigned char* write_behind::take() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !free_.empty(); });
    unsigned char* buffer = free_.back();
    free_.pop_back();
    return buffer;
}

void write_behind::give(unsigned char* buffer, std::size_t size) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back({buffer, size});
    }
    changed_.notify_all();
}

int write_behind::finish() {
    std::unique_lock lock(mutex_);
    // run() takes a buffer off the queue before writing it, so an empty queue alone would miss the
    // one in flight.
    changed_.wait(lock, [this] { return queue_.empty() && !writing_; });
    return error_;
}

int write_behind::error() const {
    const std::lock_guard lock(mutex_);
    return error_;
}

void write_behind::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, nothing left
        const queued next = queue_.front();
        queue_.pop_front();
        writing_ = true;
        // Stopping is treated like an earlier failure: the destructor's join() waits for the
        // buffer in progress, not for the rest of the queue.
        const bool failed = error_ != 0 || stopping_;
        lock.unlock();
        int error_number = 0;
        const unsigned char* data = next.data;
        std::size_t left = failed ? 0 : next.size;
        while (left > 0) {
            // A signal noted before the write would otherwise find it blocked on a FIFO.
            if (platform::pending_interrupt() != 0) {
                error_number = EINTR;
                break;
            }
            const std::int64_t n = platform::write_some(fd_, data, left);
            if (n < 0 && errno == EINTR) {
                // A write blocked on a FIFO ends when a stopping signal arrives.
                if (platform::pending_interrupt() != 0) {
                    error_number = EINTR;
                    break;
                }
                continue;
            }
            if (n <= 0) {
                // A result of 0 sets no errno, so EIO keeps the failure from reading as success.
                error_number = n < 0 ? errno : EIO;
                break;
            }
            // A write may take only part: with 100 bytes left and n = 60, the next pass offers the
            // remaining 40.
            data += n;
            left -= static_cast<std::size_t>(n);
        }
        lock.lock();
        if (error_ == 0) error_ = error_number;
        free_.push_back(next.data);
        writing_ = false;
        changed_.notify_all();
    }
}

}  // namespace trimbora::standard
