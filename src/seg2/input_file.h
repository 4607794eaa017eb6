#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace trimbora::seg2 {

// Thrown by a read or a positioning that the file cannot satisfy: the file ends too early, or it
// is damaged in a way that leaves no byte count to go on. The run skips the rest of such a file.
struct cut_short {
    // A byte offset the read needed that lies past the end of the file: the last byte of a read,
    // or the offset a positioning went to. 0: an impossible length, no offset.
    std::uint64_t needed_offset = 0;
};

// A SEG-2 input read through one buffer that lives for the whole run, the caller's, of `capacity`
// bytes. Every read either delivers all the bytes asked for or throws cut_short. The file is read
// by position (pread), a buffer at a time up to the size it had when opened, so that a small file
// costs one read and a seek none.
struct input_file {
    int descriptor = -1;
    std::string name;
    std::uint64_t size = 0;
    unsigned char* buffer;
    std::size_t capacity;
    std::uint64_t buffer_offset = 0;  // file offset of buffer[0]
    std::size_t cursor = 0;           // next byte to deliver
    std::size_t filled = 0;           // bytes of the buffer that hold file data
    // Why the last open failed: errno (EISDIR for a directory), or 0 with not_regular for a FIFO,
    // a device or a socket, which is never read.
    int open_error = 0;
    bool not_regular = false;

    input_file(unsigned char* reusable, std::size_t bytes) : buffer(reusable), capacity(bytes) {}
    input_file(const input_file&) = delete;
    input_file& operator=(const input_file&) = delete;
    ~input_file();
};

inline constexpr std::size_t input_buffer_size = 256 * 1024;

// Opens a regular file for binary reading through `in.buffer`; false, with `open_error` and
// `not_regular` set, when it cannot be opened or is not a regular file.
bool open_input(input_file& in, const std::string& name);
void close_input(input_file& in);

inline std::uint64_t position(const input_file& in) {
    return in.buffer_offset + in.cursor;
}

// Reads up to `count` bytes and says how many it got.
std::size_t read_available(input_file& in, void* destination, std::size_t count);

// Reads exactly `count` bytes or throws cut_short. Most reads are a few bytes of a descriptor or
// a string already in the buffer, so that case is handled here, in line.
inline void read_exact(input_file& in, void* destination, std::size_t count) {
    if (in.filled - in.cursor >= count) {
        std::memcpy(destination, in.buffer + in.cursor, count);
        in.cursor += count;
        return;
    }
    const std::uint64_t last = position(in) + count - 1;
    if (read_available(in, destination, count) != count) throw cut_short{last};
}
// Delivers the next `count` bytes (at most the capacity) as one contiguous piece of the
// buffer, valid until the next operation on `in`, and moves past them; throws cut_short when the
// file holds fewer. Data blocks are converted from here, sparing a copy, and every string is
// taken from here, so bytes already in the buffer are handed out in line.
const unsigned char* read_view_refilled(input_file& in, std::size_t count);
inline const unsigned char* read_view(input_file& in, std::size_t count) {
    if (in.filled - in.cursor < count) return read_view_refilled(in, count);
    const unsigned char* view = in.buffer + in.cursor;
    in.cursor += count;
    return view;
}
// Positions at `offset` from the start of the file; beyond the end of the file is cut short.
void seek(input_file& in, std::uint64_t offset);
void skip(input_file& in, std::uint64_t count);

}  // namespace trimbora::seg2
