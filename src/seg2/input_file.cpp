#include "seg2/input_file.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"
#include "platform/input_open.h"

namespace trimbora::seg2 {

namespace {

// Up to `count` bytes from `offset` on: fewer only where the file ends, or where a read fails,
// which the reading above meets as a file cut short.
std::size_t read_at_most(const input_file& in, unsigned char* to, std::size_t count,
                         std::uint64_t offset) {
    std::size_t got = 0;
    while (got < count) {
        const std::int64_t n =
            platform::read_some_at(in.descriptor, to + got, count - got, offset + got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// How much a read of `room` bytes at `offset` asks for: no more than the file held when it was
// opened, so that its last piece takes one read and no second one to find its end; past that
// size (a file that grew since), the whole room.
std::size_t wanted_at(const input_file& in, std::uint64_t offset, std::size_t room) {
    if (offset < in.size && in.size - offset < room)
        return static_cast<std::size_t>(in.size - offset);
    return room;
}

bool refill(input_file& in) {
    in.buffer_offset += in.filled;
    in.cursor = 0;
    in.filled =
        read_at_most(in, in.buffer, wanted_at(in, in.buffer_offset, in.capacity), in.buffer_offset);
    return in.filled > 0;
}

}  // namespace

bool open_input(input_file& in, const std::string& name) {
    close_input(in);
    const platform::opened_file opened = platform::open_regular_file(name);
    in.open_error = opened.error_number;
    in.not_regular = opened.not_regular;
    if (opened.descriptor < 0) return false;
    in.descriptor = opened.descriptor;
    in.name = name;
    in.buffer_offset = 0;
    in.cursor = 0;
    in.filled = 0;
    in.size = opened.size;
    return true;
}

void close_input(input_file& in) {
    if (in.descriptor >= 0) platform::close_file(in.descriptor);
    in.descriptor = -1;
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
            if (wanted >= in.capacity / 2) {
                // Large blocks go straight to the caller's buffer.
                in.buffer_offset += in.filled;
                in.cursor = in.filled = 0;
                const std::size_t direct = read_at_most(in, out + got, wanted, in.buffer_offset);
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
        std::memmove(in.buffer, in.buffer + in.cursor, kept);
        in.buffer_offset += in.cursor;
        in.cursor = 0;
        in.filled = kept;
        while (in.filled < count) {
            const std::uint64_t at = in.buffer_offset + in.filled;
            const std::size_t got = read_at_most(in, in.buffer + in.filled,
                                                 wanted_at(in, at, in.capacity - in.filled), at);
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
    if (offset >= in.buffer_offset && offset <= in.buffer_offset + in.filled) {
        in.cursor = static_cast<std::size_t>(offset - in.buffer_offset);
        return;
    }
    in.buffer_offset = offset;
    in.cursor = in.filled = 0;
}

void skip(input_file& in, std::uint64_t count) {
    seek(in, position(in) + count);
}

}  // namespace trimbora::seg2
