#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>

// Reading a file ahead of its reader, on a thread of its own: while the caller works on one
// chunk, the thread copies the next ones out of the page cache (the kernel's copy, which would
// otherwise stand in the caller's path). A ring of read_ahead_slots chunks, each with room before
// it where the caller may put the end of the chunk before, so that a piece of the file that
// crosses from one chunk to the next can be shown as one run of bytes. One file at a time, read
// from an offset to an end, in order; the thread lives from the first file read ahead to the
// ring's end and waits on a futex (C++20 atomic waits) in between, and takes no stopping signal.
namespace trimbora::platform {

inline constexpr std::size_t read_ahead_slots = 3;

struct read_chunk {
    unsigned char* data = nullptr;  // the ring's `room` writable bytes stand before it
    std::uint64_t offset = 0;       // of data[0] in the file
    std::size_t size = 0;           // 0: the file ends here (or a read failed)
};

struct read_ahead {
    // Slots of `room` bytes before a chunk of `chunk` bytes each, allocated on the first file.
    read_ahead(std::size_t room, std::size_t chunk);
    ~read_ahead();
    read_ahead(const read_ahead&) = delete;
    read_ahead& operator=(const read_ahead&) = delete;

    std::size_t room;
    std::size_t chunk;
    std::unique_ptr<unsigned char[]> memory;
    std::thread thread;
    bool started = false;  // the thread is running
    bool usable = true;    // false once a thread or memory could not be had
    bool reading = false;  // a file is being read (begin_reading .. end_reading)
    // The file of the current job, set before `job` changes.
    int descriptor = -1;
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    std::array<read_chunk, read_ahead_slots> chunks{};
    std::atomic<std::uint64_t> job{0};       // jobs given; a stop value ends the thread
    std::atomic<std::uint64_t> finished{0};  // jobs the thread has left
    std::atomic<std::uint64_t> produced{0};  // chunks of this job read, end marker included
    std::atomic<std::uint64_t> released{0};  // of them, given back; a stop value cancels the job
    std::uint64_t taken = 0;                 // chunks the caller took, of this job
    bool ended = false;                      // the last one taken was the end
};

// Whether read-ahead can run here (a thread, atomic waits that wake: see output_pipeline.h).
bool read_ahead_available();

// Starts reading `descriptor` from `from` up to `to` in chunks; false (nothing started) when no
// thread or memory can be had, and the caller reads for itself.
bool begin_reading(read_ahead& r, int descriptor, std::uint64_t from, std::uint64_t to);

// The next chunk in file order, once read. A chunk stays the caller's until released; at most
// read_ahead_slots - 1 may be held at once, and they are released in the order taken.
read_chunk take_chunk(read_ahead& r);
void release_chunk(read_ahead& r);

// Stops reading the file and waits until the thread has left it; every chunk is given back. The
// bytes of the chunks taken stay readable until the next begin_reading.
void end_reading(read_ahead& r);

}  // namespace trimbora::platform
