/*
 * Serves sequential reads, in-place views and positioning from one caller-owned buffer over an
 * unbuffered stream. Throughout, the stream stands at buffer_offset + filled and the next byte to
 * deliver at buffer_offset + cursor. Each function that calls fread or moves the buffer's contents
 * must update these fields together, or later reads deliver bytes from the wrong offset.
 */
#include "seg2/input_file.h"

#include <algorithm>
#include <cstring>

#include "platform/file_position.h"
#include "platform/input_open.h"

namespace trimbora::seg2 {

namespace {

// Call only with the buffer used up, since unread bytes would be lost. At the end of the file it
// leaves the buffer empty and the position unchanged.
bool refill(input_file& in) {
    in.buffer_offset += in.filled;
    in.cursor = 0;
    in.filled = std::fread(in.buffer, 1, in.capacity, in.stream);
    return in.filled > 0;
}

}  // namespace

bool open_input(input_file& in, const std::string& name) {
    close_input(in);
    const platform::opened_input opened = platform::open_regular_input(name);
    in.open_error = opened.error_number;
    in.not_regular = opened.not_regular;
    if (!opened.stream) return false;
    in.stream = opened.stream;
    // Must come before the first read from the stream, as setvbuf requires.
    std::setvbuf(in.stream, nullptr, _IONBF, 0);  // our buffer is the only one
    in.name = name;
    in.buffer_offset = 0;
    in.cursor = 0;
    in.filled = 0;
    in.size = opened.size;
    return true;
}

void close_input(input_file& in) {
    if (in.stream) std::fclose(in.stream);
    // Clearing the pointer lets open_input and the destructor close again without a second fclose.
    in.stream = nullptr;
}

input_file::~input_file() {
    close_input(*this);
}

std::size_t read_available(input_file& in, void* destination, std::size_t count) {
    auto* out = static_cast<unsigned char*>(destination);
    std::size_t got = 0;
    while (got < count) {
        if (in.cursor == in.filled) {
            const std::size_t wanted = count - got;
            // Reached only once the buffered bytes are delivered, so the order of bytes holds.
            // With input_buffer_size, 131072 bytes or more bypass the buffer, which is then left
            // empty with its offset at the end of what was read.
            if (wanted >= in.capacity / 2) {
                // Large blocks go straight to the caller's buffer.
                in.buffer_offset += in.filled;
                in.cursor = in.filled = 0;
                const std::size_t direct = std::fread(out + got, 1, wanted, in.stream);
                in.buffer_offset += direct;
                return got + direct;
            }
            if (!refill(in)) break;
        }
        const std::size_t take = std::min(count - got, in.filled - in.cursor);
        std::memcpy(out + got, in.buffer + in.cursor, take);
        in.cursor += take;
        got += take;
    }
    return got;
}

const unsigned char* read_view_refilled(input_file& in, std::size_t count) {
    // Never asked for: blocks this long are copied.
    if (count > in.capacity) throw cut_short{position(in) + count - 1};
    if (in.filled - in.cursor < count) {
        // Keep what is left of the buffer, moved to its front, and fill up the rest behind it.
        const std::size_t kept = in.filled - in.cursor;
        // Overwrites the front of the buffer, which ends the life of earlier views. With 44 bytes
        // left and 100 wanted, the 44 move to the front and at least 56 are read behind them.
        // memmove is needed because the two ranges can overlap.
        std::memmove(in.buffer, in.buffer + in.cursor, kept);
        in.buffer_offset += in.cursor;
        in.cursor = 0;
        in.filled = kept;
        // fread may deliver less than asked, so only a read of 0 bytes means the file is too
        // short. As count is at most the capacity, there is room left on each pass.
        while (in.filled < count) {
            const std::size_t got =
                std::fread(in.buffer + in.filled, 1, in.capacity - in.filled, in.stream);
            if (got == 0) throw cut_short{in.buffer_offset + count - 1};
            in.filled += got;
        }
    }
    const unsigned char* view = in.buffer + in.cursor;
    in.cursor += count;
    return view;
}

void seek(input_file& in, std::uint64_t offset) {
    if (offset > in.size) throw cut_short{offset};
    // A target inside the buffer, backward or forward, moves only the cursor and keeps the bytes.
    // The end of the buffered data counts as inside: the next read then refills from there.
    if (offset >= in.buffer_offset && offset <= in.buffer_offset + in.filled) {
        in.cursor = static_cast<std::size_t>(offset - in.buffer_offset);
        return;
    }
    if (!platform::seek_file(in.stream, static_cast<std::int64_t>(offset), SEEK_SET))
        throw cut_short{offset};
    in.buffer_offset = offset;
    in.cursor = in.filled = 0;
}

void skip(input_file& in, std::uint64_t count) {
    seek(in, position(in) + count);
}

}  // namespace trimbora::seg2
