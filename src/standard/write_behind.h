#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/interrupts.h"

namespace trimbora::standard {

// Writes buffers to a file descriptor on a thread of its own while the caller fills the next:
// reading and converting the input and the system's copy of the output into the page cache then
// run on two cores. A fixed pool of buffers bounds the memory.
class write_behind {
  public:
    static constexpr std::size_t buffer_bytes = 2 << 20;
    static constexpr std::size_t buffer_count = 3;

    explicit write_behind(int fd);
    write_behind(const write_behind&) = delete;
    write_behind& operator=(const write_behind&) = delete;
    ~write_behind();  // stops the thread; what is still queued is not written

    // A free buffer of buffer_bytes to fill; waits while all are queued.
    unsigned char* take();
    // Queues `size` bytes of a buffer from take() for writing.
    void give(unsigned char* buffer, std::size_t size);
    // Waits until everything given is written; 0, or the errno of the write that failed (the
    // writes after it are dropped). EINTR when a stopping signal ended a blocked write.
    int finish();
    // The errno of a failed write so far, without waiting.
    int error() const;

  private:
    struct queued {
        unsigned char* data;
        std::size_t size;
    };
    void run();

    int fd_;
    std::vector<std::unique_ptr<unsigned char[]>> buffers_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<unsigned char*> free_;
    std::deque<queued> queue_;
    bool writing_ = false;
    bool stopping_ = false;
    int error_ = 0;
    std::thread thread_;
    // Made after the thread, which keeps the signals unblocked: a signal ends its blocked write.
    std::unique_ptr<platform::interrupts_elsewhere> signals_elsewhere_;
};

}  // namespace trimbora::standard
