#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/byte_order.h"

// Builds SEG-2 files byte by byte for tests: any data format, either byte order, chosen strings,
// and deliberate damage (wrong ids, odd lengths, counts that do not fit; cut a file short by
// resizing the bytes it returns).
namespace trimbora::testing {

// SEG-2 files are written in either order, byte by byte (never through the layers' own stores).
using platform::byte_order;

// One string list entry. Its length field is 2 + text + terminating zero unless given.
struct string_entry {
    std::string text;
    std::optional<std::int16_t> length;
    bool terminated = true;  // false: no zero byte after the text

    string_entry(const char* t) : text(t) {}
    string_entry(std::string t) : text(std::move(t)) {}
    string_entry(std::string t, std::int16_t l, bool z = true)
        : text(std::move(t)), length(l), terminated(z) {}
};

struct seg2_trace {
    std::uint8_t format = 4;
    std::vector<string_entry> strings;
    // The data block in little-endian order; the writer reverses each item for a big-endian
    // file (2-byte words for format 3). Make it with the *_data helpers below.
    std::vector<unsigned char> data;
    std::uint32_t sample_count = 0;
    std::optional<std::uint32_t> data_block_size;  // default: data.size()
    std::optional<std::uint16_t> block_id_bytes;   // first byte in the high half; default per order
    std::optional<std::uint16_t> descriptor_block_size;  // default: fixed part + strings, to 4
    std::optional<std::uint32_t> pointer;  // the trace's pointer; default: where its block is put
    bool data_as_stored = false;           // true: `data` goes to the file as is, in either order
};

struct seg2_file {
    byte_order order = byte_order::little;
    std::vector<string_entry> strings;
    std::vector<seg2_trace> traces;
    std::optional<std::int16_t> pointer_block_size;  // M; default 4N
    std::optional<std::int16_t> trace_count;         // N; default traces.size()
    std::uint16_t revision = 1;
};

// Where build_seg2 put each part of the file, as byte offsets from its start: the places to cut
// a file short at.
struct seg2_layout {
    std::size_t pointers = 32;
    std::size_t file_strings = 0;
    struct trace_parts {
        std::size_t descriptor = 0;
        std::size_t strings = 0;
        std::size_t data = 0;
        std::size_t end = 0;
    };
    std::vector<trace_parts> traces;
};

std::vector<unsigned char> build_seg2(const seg2_file& file);
std::vector<unsigned char> build_seg2(const seg2_file& file, seg2_layout& layout);
void write_bytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

// Data blocks, little-endian, with the sample count each holds.
seg2_trace int16_trace(const std::vector<std::int16_t>& samples);
seg2_trace int32_trace(const std::vector<std::int32_t>& samples);
seg2_trace float32_trace(const std::vector<float>& samples);
seg2_trace float32_bits_trace(const std::vector<std::uint32_t>& bits);
seg2_trace float64_trace(const std::vector<double>& samples);

// One group of the 20-bit packed format: a shift word (four nibbles, first sample lowest) and
// up to four mantissa words. A partial last group is written with as many mantissas as given.
struct packed_group {
    std::uint16_t shifts;
    std::vector<std::uint16_t> mantissas;
};
seg2_trace packed20_trace(const std::vector<packed_group>& groups);

}  // namespace trimbora::testing
