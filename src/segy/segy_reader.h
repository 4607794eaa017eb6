#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/byte_order.h"

namespace trimbora::segy {

// Sizes of the SEG-Y records as trimbora writes them.
inline constexpr std::size_t text_header_bytes = 3200;
inline constexpr std::size_t reel_header_bytes = 3600;
inline constexpr std::size_t trace_header_bytes = 240;
inline constexpr std::size_t sample_bytes = 4;
inline constexpr std::size_t largest_trace_record = trace_header_bytes + sample_bytes * 65535;

// Sample format codes at reel bytes 3225-3226.
inline constexpr std::uint16_t ibm_format_code = 1;
inline constexpr std::uint16_t ieee_format_code = 5;

// What stops a SEG-Y file from being read.
enum class read_error_kind {
    cannot_open,        // the file cannot be opened, is not a regular file, or has no size
    read_failed,        // the system refused to deliver bytes of the file (errno says why)
    file_shrank,        // the file ends before the size it had when opened: cut while being read
    too_short,          // fewer bytes than the 3600-byte reel header
    unknown_format,     // reel bytes 3225-3226 are neither 1 nor 5 in either byte order
    header_cut_short,   // the file ends inside a trace header
    samples_cut_short,  // a trace's sample count runs past the end of the file
};

struct read_error {
    read_error_kind kind;
    std::uint64_t trace = 0;   // 1-based number of the trace concerned, 0 for the reel header
    std::uint64_t offset = 0;  // file offset of the record concerned
    std::uint64_t file_size = 0;
    std::uint32_t value = 0;  // the sample count of a trace cut short, the bytes 3225-3226
                              // of an unknown format (first byte high)
    int error_number = 0;     // errno of a failed open or read
};

// What a read_error means, worded once for every program that reads SEG-Y: "FILE: ..." (or
// "cannot open FILE: ..."), without a program name or line end.
std::string read_error_text(const read_error& e, const std::string& file);

// A SEG-Y file read trace after trace with pread into one buffer of bounded size: memory stays
// that of the buffer whatever the file's size, and a file cut by another process while it is read
// is a read_error (file_shrank), never a fault of a mapping.
struct segy_reader {
    int fd = -1;
    std::string name;
    std::uint64_t size = 0;  // when opened
    platform::byte_order order = platform::byte_order::little;
    std::uint16_t format_code = 0;                        // 1 IBM, 5 IEEE
    std::array<unsigned char, reel_header_bytes> reel{};  // in file order
    std::size_t buffer_bytes = 1 << 20;  // a test may make it small; at least one trace record
    // Whole 32-bit words, so that the samples of a trace (at file offsets 3600 + 240 plus whole
    // words) can be used as words in place.
    std::unique_ptr<std::uint32_t[]> buffer;
    std::size_t capacity = 0;         // bytes of `buffer`
    std::uint64_t buffer_offset = 0;  // file offset of the buffer's first byte
    std::size_t buffer_length = 0;    // bytes of the file the buffer holds
    std::uint64_t next_offset = 0;    // file offset of the next trace
    // Where a rev 2 file says its first trace is (3521-3528), else after the reel header and the
    // extended text headers that 3505-3506 count; and the bytes of the additional trace headers
    // (3507-3510) after each 240-byte header, before its samples.
    std::uint64_t first_trace = reel_header_bytes;
    std::size_t extra_header_bytes = 0;
    std::uint8_t major_revision = 0;  // byte 3501: 1 for rev 1, 2 for rev 2; 0 for any other
    std::uint8_t minor_revision = 0;  // byte 3502 of a rev 2 file
    std::uint64_t traces = 0;         // traces delivered so far
    std::size_t last_record = 0;      // bytes of the last trace record delivered

    segy_reader() = default;
    segy_reader(const segy_reader&) = delete;
    segy_reader& operator=(const segy_reader&) = delete;
    ~segy_reader();
};

// One trace, valid until the next call on its reader. The header is in the file's byte order;
// the samples are 32-bit words in the host's order, read-only.
struct segy_trace {
    std::uint64_t number = 0;  // 1-based
    std::uint64_t offset = 0;  // file offset of the trace header
    platform::byte_order order = platform::byte_order::little;
    const unsigned char* header = nullptr;  // trace_header_bytes bytes
    const std::uint32_t* samples = nullptr;
    std::uint16_t count = 0;
};

// Opens the file and reads its reel header; throws read_error.
void open_segy(segy_reader& reader, const std::string& path);

// The next trace, or false after the last one; throws read_error when the file ends inside one.
bool next_trace(segy_reader& reader, segy_trace& trace);

// The next trace's header alone (`samples` null), or false after the last one; throws read_error
// as next_trace does. Long records are stepped over by reading their headers only: a pass that
// needs no samples reads a small part of the file.
bool next_trace_header(segy_reader& reader, segy_trace& trace);

// Back to the first trace, reading the file anew: a second pass sees the size the first did, so
// that a file cut in between is file_shrank.
void rewind_segy(segy_reader& reader);

// The trace whose header begins at `offset` (one next_trace gave), read again: a reader may go
// back to a trace it has passed. `number` is the trace's 1-based number in the file.
void trace_at(segy_reader& reader, std::uint64_t offset, std::uint64_t number, segy_trace& trace);

// As trace_at, reading exactly that trace's record: for a pass that picks a few traces out of a
// long file. The next trace is read afresh after it.
void trace_alone_at(segy_reader& reader, std::uint64_t offset, std::uint64_t number,
                    segy_trace& trace);

// Fields of a record by the 1-based byte number they begin at.
std::uint16_t uint16_at(const unsigned char* record, std::size_t byte, platform::byte_order order);
std::uint32_t uint32_at(const unsigned char* record, std::size_t byte, platform::byte_order order);
inline std::int16_t int16_at(const unsigned char* record, std::size_t byte,
                             platform::byte_order order) {
    return static_cast<std::int16_t>(uint16_at(record, byte, order));
}
inline std::int32_t int32_at(const unsigned char* record, std::size_t byte,
                             platform::byte_order order) {
    return static_cast<std::int32_t>(uint32_at(record, byte, order));
}

// Reel header fields are numbered from the file's first byte (3201-3600 for the binary part),
// trace header fields from the trace header's first byte (1-240).
inline std::int16_t reel_int16(const segy_reader& r, std::size_t byte) {
    return int16_at(r.reel.data(), byte, r.order);
}
inline std::uint16_t reel_uint16(const segy_reader& r, std::size_t byte) {
    return uint16_at(r.reel.data(), byte, r.order);
}
inline std::int32_t reel_int32(const segy_reader& r, std::size_t byte) {
    return int32_at(r.reel.data(), byte, r.order);
}
inline std::uint64_t reel_uint64(const segy_reader& r, std::size_t byte) {
    return platform::load<std::uint64_t>(r.reel.data() + byte - 1, r.order);
}
// Reel bytes 3273-3280 of a rev 2 file: the exact sample interval, an IEEE double.
inline double reel_double(const segy_reader& r, std::size_t byte) {
    return std::bit_cast<double>(reel_uint64(r, byte));
}
inline std::int16_t trace_int16(const segy_trace& t, std::size_t byte) {
    return int16_at(t.header, byte, t.order);
}
inline std::uint16_t trace_uint16(const segy_trace& t, std::size_t byte) {
    return uint16_at(t.header, byte, t.order);
}
inline std::int32_t trace_int32(const segy_trace& t, std::size_t byte) {
    return int32_at(t.header, byte, t.order);
}
inline std::uint32_t trace_uint32(const segy_trace& t, std::size_t byte) {
    return uint32_at(t.header, byte, t.order);
}

// A sample word's value under the file's format code (1 IBM, 5 IEEE).
double sample_value(std::uint32_t word, std::uint16_t format_code);

}  // namespace trimbora::segy
