#include "seg2/decode_samples.h"

#include <bit>

#include "seg2/byte_order.h"

namespace trimbora::seg2 {

namespace {

constexpr std::size_t item_width(std::uint8_t code) {
    switch (code) {
        case 1:
            return 2;
        case 2:
            return 4;
        case 3:
            return 2;  // 16-bit words of the packed groups
        case 4:
            return 4;
        default:
            return 8;
    }
}

void convert_int16(const unsigned char* raw, std::uint32_t count, std::uint32_t* samples) {
    for (std::uint32_t i = 0; i < count; ++i)
        samples[i] = std::bit_cast<std::uint32_t>(
            static_cast<float>(static_cast<std::int16_t>(load_le16(raw + 2 * i))));
}

void convert_int32(const unsigned char* raw, std::uint32_t count, std::uint32_t* samples) {
    for (std::uint32_t i = 0; i < count; ++i)
        samples[i] = std::bit_cast<std::uint32_t>(
            static_cast<float>(static_cast<std::int32_t>(load_le32(raw + 4 * i))));
}

// Groups of five 16-bit words: a shift word whose four nibbles, lowest first, hold the shift
// counts of the group's four samples, then the four mantissas, in one's complement.
void convert_packed20(const unsigned char* raw, std::uint32_t count, std::uint32_t* samples) {
    for (std::uint32_t first = 0; first < count; first += 4) {
        const unsigned char* group = raw + first / 4 * 10;
        const std::uint16_t shifts = load_le16(group);
        const std::uint32_t in_group = count - first < 4 ? count - first : 4;
        for (std::uint32_t k = 0; k < in_group; ++k) {
            std::int32_t mantissa = static_cast<std::int16_t>(load_le16(group + 2 + 2 * k));
            if (mantissa < 0) mantissa += 1;  // one's complement: FFFF is 0, 8000 is -32767
            const std::int32_t value = mantissa * (std::int32_t{1} << (shifts >> (4 * k) & 0xF));
            samples[first + k] = std::bit_cast<std::uint32_t>(static_cast<float>(value));
        }
    }
}

void convert_float32(const unsigned char* raw, std::uint32_t count, std::uint32_t* samples) {
    for (std::uint32_t i = 0; i < count; ++i)
        samples[i] = load_le32(raw + 4 * i);
}

void convert_float64(const unsigned char* raw, std::uint32_t count, std::uint32_t* samples) {
    for (std::uint32_t i = 0; i < count; ++i)
        samples[i] = std::bit_cast<std::uint32_t>(
            static_cast<float>(std::bit_cast<double>(load_le64(raw + 8 * i))));
}

}  // namespace

std::size_t data_block_bytes(std::uint8_t data_format_code, std::uint32_t sample_count) {
    if (data_format_code == 3) {
        const std::size_t groups = sample_count / 4;
        const std::size_t rest = sample_count % 4;
        return 10 * groups + (rest > 0 ? 2 + 2 * rest : 0);
    }
    return item_width(data_format_code) * sample_count;
}

void convert_samples(std::uint8_t data_format_code, const unsigned char* raw, std::uint32_t count,
                     std::uint32_t* samples) {
    switch (data_format_code) {
        case 1:
            convert_int16(raw, count, samples);
            break;
        case 2:
            convert_int32(raw, count, samples);
            break;
        case 3:
            convert_packed20(raw, count, samples);
            break;
        case 4:
            convert_float32(raw, count, samples);
            break;
        case 5:
            convert_float64(raw, count, samples);
            break;
        default:
            break;
    }
}

void decode_samples(input_file& in, const file_state& file, const trace_state& trace,
                    unsigned char* raw, std::uint32_t* samples) {
    const std::size_t bytes = data_block_bytes(trace.data_format_code, trace.sample_count);
    if (bytes == 0) return;
    read_exact(in, raw, bytes);
    if (file.byte_order_reversed) {
        const std::size_t width = item_width(trace.data_format_code);
        reverse_each(raw, bytes / width, width);
    }
    convert_samples(trace.data_format_code, raw, trace.sample_count, samples);
}

}  // namespace trimbora::seg2
