#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "segy/segy_reader.h"

namespace trimbora::testing {

// A SEG-Y file as the SEG-Y layer's reader delivers it, whole, for tests to compare.
struct segy_file_trace {
    std::array<unsigned char, segy::trace_header_bytes> header{};
    std::vector<std::uint32_t> samples;  // the sample words, in the host's order
    platform::byte_order order = platform::byte_order::little;

    std::int16_t int16(std::size_t byte) const {
        return segy::int16_at(header.data(), byte, order);
    }
    std::uint16_t uint16(std::size_t byte) const {
        return segy::uint16_at(header.data(), byte, order);
    }
    std::int32_t int32(std::size_t byte) const {
        return segy::int32_at(header.data(), byte, order);
    }
};

struct segy_file {
    platform::byte_order order = platform::byte_order::little;
    std::array<unsigned char, segy::reel_header_bytes> reel{};
    std::vector<segy_file_trace> traces;

    std::int16_t reel_int16(std::size_t byte) const {
        return segy::int16_at(reel.data(), byte, order);
    }
    std::uint16_t reel_uint16(std::size_t byte) const {
        return segy::uint16_at(reel.data(), byte, order);
    }
};

// Reads every trace; lets segy::read_error through.
segy_file read_segy_file(const std::filesystem::path& path);

}  // namespace trimbora::testing
