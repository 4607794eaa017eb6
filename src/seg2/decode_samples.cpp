#include "seg2/decode_samples.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "platform/byte_order.h"
#include "platform/multiversion.h"

#if TRIMBORA_MULTIVERSION
#include <immintrin.h>
#endif

namespace trimbora::seg2 {

namespace {

// A data block's items are loaded in the file's byte order, so no pass reverses them first. When
// that order is the host's, an item is one plain load, which lets the loops below run several
// items a step; otherwise the load swaps its bytes.
template <typename Item, platform::byte_order Order>
Item load_item(const unsigned char* p) {
    return static_cast<Item>(platform::load<std::make_unsigned_t<Item>>(p, Order));
}

template <platform::byte_order Order>
inline __attribute__((always_inline)) void convert_int16(const unsigned char* raw,
                                                         std::uint32_t count,
                                                         std::uint32_t* samples) {
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = std::bit_cast<std::uint32_t>(
            static_cast<float>(load_item<std::int16_t, Order>(raw + 2 * i)));
}

template <platform::byte_order Order>
inline __attribute__((always_inline)) void convert_int32(const unsigned char* raw,
                                                         std::uint32_t count,
                                                         std::uint32_t* samples) {
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = std::bit_cast<std::uint32_t>(
            static_cast<float>(load_item<std::int32_t, Order>(raw + 4 * i)));
}

// Groups of five 16-bit words: a shift word whose four nibbles, lowest first, hold the shift
// counts of the group's four samples, then the four mantissas, in one's complement.
// A sample is mantissa x 2^shift, an integer of at most 30 bits and a sign that shifting the
// mantissa left makes; it has at most 15 significant bits, so converting it to single is exact.
template <platform::byte_order Order>
float packed20_sample(const unsigned char* group, std::uint32_t shifts, std::uint32_t k) {
    std::int32_t mantissa = load_item<std::int16_t, Order>(group + 2 + 2 * k);
    mantissa += mantissa < 0 ? 1 : 0;  // one's complement: FFFF is 0, 8000 is -32767
    return static_cast<float>(mantissa << (shifts >> (4 * k) & 0xFu));
}

// A whole group is four lanes of one vector; the compiler does not find that by itself across the
// groups' 10-byte stride.
using lanes_i32 = std::int32_t __attribute__((vector_size(16)));
using lanes_f32 = float __attribute__((vector_size(16)));

template <platform::byte_order Order>
void convert_packed20_group(const unsigned char* group, std::uint32_t* samples) {
    const auto shifts = static_cast<std::int32_t>(load_item<std::uint16_t, Order>(group));
    lanes_i32 mantissas = {
        load_item<std::int16_t, Order>(group + 2), load_item<std::int16_t, Order>(group + 4),
        load_item<std::int16_t, Order>(group + 6), load_item<std::int16_t, Order>(group + 8)};
    mantissas -= mantissas < 0;  // a true comparison is -1: one's complement to the value
    const lanes_i32 counts = ((lanes_i32{} + shifts) >> lanes_i32{0, 4, 8, 12}) & 0xF;
    const lanes_f32 values = __builtin_convertvector(mantissas << counts, lanes_f32);
    std::memcpy(samples, &values, sizeof values);
}

// The groups from `first` on, then the partial group of the last count % 4 samples.
template <platform::byte_order Order>
void convert_packed20_from(std::size_t first, const unsigned char* raw, std::uint32_t count,
                           std::uint32_t* samples) {
    const std::size_t whole_groups = count / 4;
    for (std::size_t g = first; g < whole_groups; ++g)
        convert_packed20_group<Order>(raw + 10 * g, samples + 4 * g);
    const unsigned char* group = raw + 10 * whole_groups;
    const std::uint32_t rest = count % 4;
    if (rest == 0) return;
    const std::uint32_t shifts = load_item<std::uint16_t, Order>(group);
    for (std::uint32_t k = 0; k < rest; ++k)
        samples[4 * whole_groups + k] =
            std::bit_cast<std::uint32_t>(packed20_sample<Order>(group, shifts, k));
}

void convert_packed20_from(std::size_t first, const unsigned char* raw, std::uint32_t count,
                           std::uint32_t* samples, platform::byte_order order) {
    if (order == platform::byte_order::big)
        convert_packed20_from<platform::byte_order::big>(first, raw, count, samples);
    else
        convert_packed20_from<platform::byte_order::little>(first, raw, count, samples);
}

template <platform::byte_order Order>
inline __attribute__((always_inline)) void convert_float32(const unsigned char* raw,
                                                           std::uint32_t count,
                                                           std::uint32_t* samples) {
    if constexpr (Order == platform::host_order) {
        std::memcpy(samples, raw, std::size_t{count} * 4);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            samples[i] = load_item<std::uint32_t, Order>(raw + 4 * i);
    }
}

template <platform::byte_order Order>
inline __attribute__((always_inline)) void convert_float64(const unsigned char* raw,
                                                           std::uint32_t count,
                                                           std::uint32_t* samples) {
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = std::bit_cast<std::uint32_t>(static_cast<float>(
            std::bit_cast<double>(load_item<std::uint64_t, Order>(raw + 8 * i))));
}

}  // namespace

// Multiversioned functions need external linkage: clang reports internal ones as unused.
namespace detail {

#if TRIMBORA_MULTIVERSION
// Two groups a step, one in each 128-bit half, where one byte shuffle picks each sample's
// mantissa (into the top of its lane, for an arithmetic shift to extend its sign) and another
// its shift word, each in the file's byte order; a shift by each lane's own count is one
// instruction. A group's 16-byte load reaches 6 bytes past it, so the last whole group or two
// are left to the plain loop, which reads no further than the block.
TRIMBORA_TARGET_AVX2 void convert_packed20(const unsigned char* raw, std::uint32_t count,
                                           std::uint32_t* samples, platform::byte_order order) {
    const bool big = order == platform::byte_order::big;
    const __m128i mantissas_16 =
        big ? _mm_setr_epi8(-1, -1, 3, 2, -1, -1, 5, 4, -1, -1, 7, 6, -1, -1, 9, 8)
            : _mm_setr_epi8(-1, -1, 2, 3, -1, -1, 4, 5, -1, -1, 6, 7, -1, -1, 8, 9);
    const __m128i shift_word_16 =
        big ? _mm_setr_epi8(1, 0, -1, -1, 1, 0, -1, -1, 1, 0, -1, -1, 1, 0, -1, -1)
            : _mm_setr_epi8(0, 1, -1, -1, 0, 1, -1, -1, 0, 1, -1, -1, 0, 1, -1, -1);
    const __m256i mantissa_bytes = _mm256_broadcastsi128_si256(mantissas_16);
    const __m256i shift_word_bytes = _mm256_broadcastsi128_si256(shift_word_16);
    const __m256i nibble_shifts = _mm256_setr_epi32(0, 4, 8, 12, 0, 4, 8, 12);
    const std::size_t whole_groups = count / 4;
    std::size_t g = 0;
    for (; g + 3 <= whole_groups; g += 2) {
        const unsigned char* group = raw + 10 * g;
        const __m256i words = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(group))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(group + 10)), 1);
        __m256i mantissas = _mm256_srai_epi32(_mm256_shuffle_epi8(words, mantissa_bytes), 16);
        mantissas = _mm256_sub_epi32(mantissas, _mm256_srai_epi32(mantissas, 31));
        const __m256i counts = _mm256_and_si256(
            _mm256_srlv_epi32(_mm256_shuffle_epi8(words, shift_word_bytes), nibble_shifts),
            _mm256_set1_epi32(0xF));
        _mm256_storeu_ps(reinterpret_cast<float*>(samples + 4 * g),
                         _mm256_cvtepi32_ps(_mm256_sllv_epi32(mantissas, counts)));
    }
    convert_packed20_from(g, raw, count, samples, order);
}
#endif

TRIMBORA_TARGET_DEFAULT void convert_packed20(const unsigned char* raw, std::uint32_t count,
                                              std::uint32_t* samples, platform::byte_order order) {
    convert_packed20_from(0, raw, count, samples, order);
}

}  // namespace detail

namespace {

template <platform::byte_order Order>
inline __attribute__((always_inline)) void convert_in_order(std::uint8_t data_format_code,
                                                            const unsigned char* raw,
                                                            std::uint32_t count,
                                                            std::uint32_t* samples) {
    switch (data_format_code) {
        case 1:
            convert_int16<Order>(raw, count, samples);
            break;
        case 2:
            convert_int32<Order>(raw, count, samples);
            break;
        case 3:
            detail::convert_packed20(raw, count, samples, Order);
            break;
        case 4:
            convert_float32<Order>(raw, count, samples);
            break;
        case 5:
            convert_float64<Order>(raw, count, samples);
            break;
        default:
            break;
    }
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

// Built for AVX2 too, where the loops above, in line here, swap bytes with one shuffle.
TRIMBORA_CLONES_AVX2 void convert_samples(std::uint8_t data_format_code, const unsigned char* raw,
                                          std::uint32_t count, std::uint32_t* samples,
                                          platform::byte_order order) {
    if (order == platform::byte_order::big)
        convert_in_order<platform::byte_order::big>(data_format_code, raw, count, samples);
    else
        convert_in_order<platform::byte_order::little>(data_format_code, raw, count, samples);
}

void decode_samples(input_file& in, const file_state& file, const trace_state& trace,
                    unsigned char* raw, std::uint32_t* samples) {
    const std::size_t bytes = data_block_bytes(trace.data_format_code, trace.sample_count);
    if (bytes == 0) return;
    const unsigned char* block = nullptr;
    if (bytes > in.capacity) {
        // Longer than the input buffer can show at once: copied whole into `raw` instead.
        read_exact(in, raw, bytes);
        block = raw;
    } else {
        block = read_view(in, bytes);
    }
    convert_samples(
        trace.data_format_code, block, trace.sample_count, samples,
        file.byte_order_reversed ? platform::byte_order::big : platform::byte_order::little);
}

}  // namespace trimbora::seg2
