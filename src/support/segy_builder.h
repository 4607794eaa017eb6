#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "segy/segy_reader.h"

namespace trimbora::testing {

// SEG-Y files built byte by byte in either byte order, for the readers' tests.
struct segy_builder {
    platform::byte_order order = platform::byte_order::little;
    std::vector<unsigned char> bytes;
};

// A reel header of zero bytes with the format code and the reel's sample count.
segy_builder start_segy(platform::byte_order order, std::uint16_t format_code,
                        std::uint16_t reel_samples);

// Stores a field at the 1-based byte `byte` of the record starting at file offset `record`.
void put16(segy_builder& b, std::size_t record, std::size_t byte, std::uint16_t value);
void put32(segy_builder& b, std::size_t record, std::size_t byte, std::uint32_t value);

// Appends a trace of these sample words with its sample count and 32-bit fields set (byte, value);
// returns the trace's file offset.
std::size_t add_trace(segy_builder& b, const std::vector<std::uint32_t>& samples,
                      const std::vector<std::pair<std::size_t, std::uint32_t>>& fields = {});

// A revision 2 file as another program may write it: byte 3501 = 2 and 3502 = 1, the byte-order
// constant 0x01020304 at 3297-3300, `text_headers`
// extended text headers of EBCDIC spaces counted in 3505-3506, `extra_headers` additional trace
// headers per trace in 3507-3510, and the first trace's offset in 3521-3528 (0 leaves it to the
// count; a larger one leaves a gap of 0xEE bytes before it).
segy_builder start_rev2_segy(platform::byte_order order, std::uint16_t format_code,
                             std::uint16_t reel_samples, std::uint16_t text_headers,
                             std::uint32_t extra_headers, std::uint64_t stated_first_trace);

// A trace as add_trace, with `extra_headers` additional 240-byte headers of 0xFF bytes (a sample
// count of 65535, NaN samples, if read as a trace) between its header and its samples.
std::size_t add_rev2_trace(segy_builder& b, std::uint32_t extra_headers,
                           const std::vector<std::uint32_t>& samples,
                           const std::vector<std::pair<std::size_t, std::uint32_t>>& fields = {});

// The file `rev1` (reel header, then traces as add_trace appends them) laid out as
// start_rev2_segy and add_rev2_trace would, with its own reel fields and traces, 3521-3528 0.
segy_builder with_rev2_layout(const segy_builder& rev1, std::uint16_t text_headers,
                              std::uint32_t extra_headers);

void write_file(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

}  // namespace trimbora::testing
