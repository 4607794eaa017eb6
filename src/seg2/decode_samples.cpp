#include "seg2/decode_samples.h"

#include <bit>
#include <cstring>

#include "platform/multiversion.h"
#include "seg2/byte_order.h"

namespace trimbora::seg2 {

namespace {

// The data block reaches these loops in little-endian order. On a little-endian host an item is
// one plain load, which lets the loops below run several items a step; elsewhere it is assembled
// from bytes.
template <typename Item>
Item load_item(const unsigned char* p) {
    if constexpr (std::endian::native == std::endian::little) {
        Item item;
        std::memcpy(&item, p, sizeof item);
        return item;
    } else if constexpr (sizeof(Item) == 2) {
        return static_cast<Item>(load_le16(p));
    } else if constexpr (sizeof(Item) == 4) {
        return static_cast<Item>(load_le32(p));
    } else {
        return static_cast<Item>(load_le64(p));
    }
}

void convert_int16(const unsigned char* raw, std::uint32_t count, std::uint32_t* samples) {
    for (std::size_t i = 0; i < count; ++i)
        samples[i] =
            std::bit_cast<std::uint32_t>(static_cast<float>(load_item<std::int16_t>(raw + 2 * i)));
}

void convert_int32(const unsigned char* raw, std::uint32_t count, std::uint32_t* samples) {
    for (std::size_t i = 0; i < count; ++i)
        samples[i] =
            std::bit_cast<std::uint32_t>(static_cast<float>(load_item<std::int32_t>(raw + 4 * i)));
}

// Groups of five 16-bit words: a shift word whose four nibbles, lowest first, hold the shift
// counts of the group's four samples, then the four mantissas, in one's complement.
// A sample is mantissa x 2^shift: at most 15 significant bits, so the single-precision product of
// the mantissa and the power of two is exact and equals the integer converted.
float packed20_sample(const unsigned char* group, std::uint32_t shifts, std::uint32_t k) {
    std::int32_t mantissa = load_item<std::int16_t>(group + 2 + 2 * k);
    mantissa += mantissa < 0 ? 1 : 0;  // one's complement: FFFF is 0, 8000 is -32767
    const float power = std::bit_cast<float>((127u + (shifts >> (4 * k) & 0xFu)) << 23);
    return static_cast<float>(mantissa) * power;
}

// A whole group is four lanes of one vector; the compiler does not find that by itself across the
// groups' 10-byte stride.
using lanes_i32 = std::int32_t __attribute__((vector_size(16)));
using lanes_f32 = float __attribute__((vector_size(16)));

void convert_packed20_group(const unsigned char* group, std::uint32_t* samples) {
    const auto shifts = static_cast<std::int32_t>(load_item<std::uint16_t>(group));
    lanes_i32 mantissas = {load_item<std::int16_t>(group + 2), load_item<std::int16_t>(group + 4),
                           load_item<std::int16_t>(group + 6), load_item<std::int16_t>(group + 8)};
    mantissas -= mantissas < 0;  // a true comparison is -1: one's complement to the value
    const lanes_i32 counts = ((lanes_i32{} + shifts) >> lanes_i32{0, 4, 8, 12}) & 0xF;
    const lanes_f32 powers = std::bit_cast<lanes_f32>((counts + 127) << 23);
    const lanes_f32 values = __builtin_convertvector(mantissas, lanes_f32) * powers;
    std::memcpy(samples, &values, sizeof values);
}

// AVX2 shifts each lane by its own count in one instruction.
TRIMBORA_CLONES_AVX2 void convert_packed20(const unsigned char* raw, std::uint32_t count,
                                           std::uint32_t* samples) {
    const std::size_t whole_groups = count / 4;
    for (std::size_t g = 0; g < whole_groups; ++g)
        convert_packed20_group(raw + 10 * g, samples + 4 * g);
    const unsigned char* group = raw + 10 * whole_groups;
    const std::uint32_t rest = count % 4;
    if (rest == 0) return;
    const std::uint32_t shifts = load_le16(group);
    for (std::uint32_t k = 0; k < rest; ++k)
        samples[4 * whole_groups + k] =
            std::bit_cast<std::uint32_t>(packed20_sample(group, shifts, k));
}

void convert_float32(const unsigned char* raw, std::uint32_t count, std::uint32_t* samples) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(samples, raw, std::size_t{count} * 4);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            samples[i] = load_le32(raw + 4 * i);
    }
}

void convert_float64(const unsigned char* raw, std::uint32_t count, std::uint32_t* samples) {
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = std::bit_cast<std::uint32_t>(
            static_cast<float>(std::bit_cast<double>(load_item<std::uint64_t>(raw + 8 * i))));
}

}  // namespace

std::size_t data_block_bytes(std::uint8_t data_format_code, std::uint32_t sample_count) {
    if (data_format_code == 3) {
        const std::size_t groups = sample_count / 4;
        const std::size_t rest = sample_count % 4;
        return 10 * groups + (rest > 0 ? 2 + 2 * rest : 0);
    }
    return data_item_width(data_format_code) * sample_count;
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
    const std::size_t width = data_item_width(trace.data_format_code);
    if (bytes > in.capacity) {
        // Longer than the input buffer can show at once: copied whole into `raw` instead.
        read_exact(in, raw, bytes);
        if (file.byte_order_reversed) reverse_each(raw, bytes / width, width);
        convert_samples(trace.data_format_code, raw, trace.sample_count, samples);
        return;
    }
    const unsigned char* block = read_view(in, bytes);
    if (file.byte_order_reversed) {
        if (trace.data_format_code == 4 && std::endian::native == std::endian::little) {
            // The items are the samples themselves: reversed straight into place.
            reverse_each_into(samples, block, trace.sample_count, 4);
            return;
        }
        // Reversed into a copy: the input's own buffer may be read again after a seek back.
        reverse_each_into(raw, block, bytes / width, width);
        block = raw;
    }
    convert_samples(trace.data_format_code, block, trace.sample_count, samples);
}

}  // namespace trimbora::seg2
