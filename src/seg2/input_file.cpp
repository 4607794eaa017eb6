#include "seg2/input_file.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"
#include "platform/input_open.h"
#include "platform/read_ahead.h"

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

void release_held(input_file& in) {
    if (in.holding) platform::release_chunk(*in.ahead);
    in.holding = false;
}

// From here on the file is read by position; what `buffer` shows stays readable.
void stop_reading_ahead(input_file& in) {
    if (!in.reading_ahead) return;
    platform::end_reading(*in.ahead);
    in.reading_ahead = false;
    in.holding = false;
}

// At least `needed` bytes (at most the capacity) from the cursor on in one run, the bytes already
// there kept in front: moved to the front of the caller's buffer, which the reads fill behind
// them. False when the file ends first.
bool extend_by_reading(input_file& in, std::size_t needed) {
    const std::size_t kept = in.filled - in.cursor;
    std::memmove(in.home, in.buffer + in.cursor, kept);
    in.buffer = in.home;
    in.buffer_offset += in.cursor;
    in.cursor = 0;
    in.filled = kept;
    while (in.filled < needed) {
        const std::uint64_t at = in.buffer_offset + in.filled;
        const std::size_t got =
            read_at_most(in, in.home + in.filled, wanted_at(in, at, in.capacity - in.filled), at);
        if (got == 0) return false;
        in.filled += got;
    }
    return true;
}

// The same from the ring: the bytes kept are copied in front of the next chunk, within the room
// before it. Chunks that a seek passed over are given back unread.
bool extend_from_ring(input_file& in, std::size_t needed) {
    while (in.filled - in.cursor < needed) {
        const std::size_t kept = in.filled - in.cursor;
        const std::uint64_t next = in.buffer_offset + in.filled;
        const platform::read_chunk chunk = platform::take_chunk(*in.ahead);
        if (chunk.size == 0) {
            // Where the file ended when it was opened, or a read failed: read on by position,
            // which meets the end, or the bytes of a file that grew since, as without the ring.
            stop_reading_ahead(in);
            return extend_by_reading(in, needed);
        }
        if (chunk.offset + chunk.size <= next) {  // passed over: nothing is kept then
            release_held(in);
            in.holding = true;
            in.buffer = chunk.data;
            in.buffer_offset = next;
            in.cursor = in.filled = 0;
            continue;
        }
        const auto start = static_cast<std::size_t>(next - chunk.offset);
        unsigned char* shown = chunk.data + start - kept;
        if (kept > 0) std::memcpy(shown, in.buffer + in.cursor, kept);
        release_held(in);
        in.holding = true;
        in.buffer = shown;
        in.buffer_offset = next - kept;
        in.cursor = 0;
        in.filled = kept + chunk.size - start;
    }
    return true;
}

bool extend(input_file& in, std::size_t needed) {
    return in.reading_ahead ? extend_from_ring(in, needed) : extend_by_reading(in, needed);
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
    in.buffer = in.home;
    in.buffer_offset = 0;
    in.cursor = 0;
    in.filled = 0;
    in.size = opened.size;
    // A file the buffer holds whole takes one read, which a thread would only hand over.
    if (in.ahead && in.size > in.capacity && in.ahead->room >= in.capacity)
        in.reading_ahead = platform::begin_reading(*in.ahead, in.descriptor, 0, in.size);
    return true;
}

void close_input(input_file& in) {
    stop_reading_ahead(in);
    in.buffer = in.home;
    in.cursor = in.filled = 0;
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
            if (wanted >= in.capacity / 2 && !in.reading_ahead) {
                // Large blocks go straight to the caller's buffer.
                in.buffer_offset += in.filled;
                in.cursor = in.filled = 0;
                const std::size_t direct = read_at_most(in, out + got, wanted, in.buffer_offset);
                in.buffer_offset += direct;
                return got + direct;
            }
            if (!extend(in, 1)) break;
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
    if (in.filled - in.cursor < count && !extend(in, count))
        throw cut_short{position(in) + count - 1};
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
    // Ahead of what is shown, the ring passes over the bytes between; back, the file is read by
    // position from there on.
    if (offset < in.buffer_offset) stop_reading_ahead(in);
    in.buffer_offset = offset;
    in.cursor = in.filled = 0;
}

void skip(input_file& in, std::uint64_t count) {
    seek(in, position(in) + count);
}

}  // namespace trimbora::seg2
