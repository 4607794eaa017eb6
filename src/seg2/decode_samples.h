#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/byte_order.h"
#include "seg2/input_file.h"
#include "seg2/seg2_file.h"

namespace trimbora::seg2 {

inline constexpr std::size_t raw_buffer_size = 8 * std::size_t{max_samples};  // 8-byte items

// Bytes of one item of a data block, the unit its byte order reverses: a sample, or for code 3
// one 16-bit word of a packed group.
constexpr std::size_t data_item_width(std::uint8_t data_format_code) {
    switch (data_format_code) {
        case 1:
        case 3:
            return 2;
        case 5:
            return 8;
        default:
            return 4;
    }
}

// Bytes of a data block of `sample_count` samples in `data_format_code` (1 to 5). A code 3 block
// of 4g + r samples holds g whole groups of 10 bytes and, when r > 0, a shift word and r
// mantissas more.
std::size_t data_block_bytes(std::uint8_t data_format_code, std::uint32_t sample_count);

// Turns a data block, as stored in the file's byte order `order`, into IEEE single bit patterns,
// one converter per data format code.
void convert_samples(std::uint8_t data_format_code, const unsigned char* raw, std::uint32_t count,
                     std::uint32_t* samples, platform::byte_order order);

// Reads the data block at the input's position and fills entries 0 to sample_count - 1 of
// `samples`. A block that fits the input's buffer is converted from there; one longer than it is
// read into `raw` (raw_buffer_size bytes) first.
void decode_samples(input_file& in, const file_state& file, const trace_state& trace,
                    unsigned char* raw, std::uint32_t* samples);

}  // namespace trimbora::seg2
