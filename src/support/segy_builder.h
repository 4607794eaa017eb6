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

void write_file(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

}  // namespace trimbora::testing
