/*
 * Converts the parts of a little-endian SEG-Y file, text cards, binary header, trace headers and
 * samples, to their standard big-endian form. The two header functions first reverse every field
 * listed in a table from input to output, then patch the output, which is big-endian from that
 * point on. Samples take a separate path, reversed word by word in loops meant for vector
 * instructions, with IBM to IEEE conversion if asked. The functions share no state, so the caller
 * must pass the same IEEE choice for the binary header and the samples.
 */
#include "standard/standard_headers.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/multiversion.h"
#include "segy/byte_numbers.h"
#include "segy/ebcdic.h"
#include "segy/ibm_to_ieee.h"
#include "segy/rev1_fields.h"
#include "segy/segy_reader.h"

namespace trimbora::standard {

namespace {

// Reverses every field of the table; `first` is the byte number of record[0].
void reverse_fields(const unsigned char* record, unsigned char* out,
                    std::span<const segy::rev1_field> fields, std::size_t first) {
    // Bytes that no table entry covers are not written. record and out must not overlap, since a
    // field's first store would destroy a byte still to be read.
    for (const segy::rev1_field& f : fields) {
        // Field positions are byte numbers in the file's own counting. A 2-byte field at 3217 with
        // first 3201 gives at = 16, so out[16] takes record[17] and out[17] takes record[16].
        const std::size_t at = f.byte - first;
        for (std::size_t i = 0; i < f.width; ++i)
            out[at + i] = record[at + f.width - 1 - i];
    }
}

std::uint32_t be32(const unsigned char* p) {
    return segy::uint32_at(p, 1, segy::byte_order::big);
}
std::uint16_t be16(const unsigned char* p) {
    return segy::uint16_at(p, 1, segy::byte_order::big);
}
void put_be32(unsigned char* p, std::uint32_t value) {
    p[0] = static_cast<unsigned char>(value >> 24);
    p[1] = static_cast<unsigned char>(value >> 16);
    p[2] = static_cast<unsigned char>(value >> 8);
    p[3] = static_cast<unsigned char>(value);
}
// A host-order word as the word whose bytes in memory are its big-endian bytes.
inline std::uint32_t to_big_endian(std::uint32_t word) {
    // On a little-endian host 0x01020304 becomes 0x04030201, which lies in memory as 01 02 03 04.
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap32(word);
    return word;
}

void put_be16(unsigned char* p, std::uint16_t value) {
    p[0] = static_cast<unsigned char>(value >> 8);
    p[1] = static_cast<unsigned char>(value);
}

}  // namespace

void standard_text(const unsigned char* text, unsigned char* out, bool ascii) {
    for (std::size_t i = 0; i < segy::text_header_bytes; ++i) {
        // A zero byte becomes a blank before the encoding is chosen, so unfilled card space reads
        // as spaces in ASCII and EBCDIC alike.
        const unsigned char c = text[i] == 0 ? ' ' : text[i];
        out[i] = ascii ? c : segy::ascii_to_ebcdic(c);
    }
}

void standard_binary(const unsigned char* binary, unsigned char* out, bool ieee) {
    constexpr std::size_t first = segy::byte::reel::binary_header;
    reverse_fields(binary, out, segy::binary_header_fields(), first);
    // Read from out, so the reversal must come first. A revision the input already states is kept;
    // zero becomes 0x0100, major 1 and minor 0.
    if (be16(out + segy::byte::reel::revision - first) == 0)
        put_be16(out + segy::byte::reel::revision - first, 0x0100);
    // Traces follow the reel header directly in the copy; a count above zero would make a reader
    // skip trace data as text.
    put_be16(out + segy::byte::reel::extended_text_headers - first, 0);
    if (ieee) put_be16(out + segy::byte::reel::sample_format_code - first, segy::ieee_format_code);
}

void standard_trace_header(const unsigned char* header, unsigned char* out, std::uint64_t number) {
    reverse_fields(header, out, segy::trace_header_fields(), 1);
    for (std::size_t byte :
         {segy::byte::trace::sequence_in_line, segy::byte::trace::sequence_in_file}) {
        // Numbers the input holds are kept, and only a zero is filled in. The cast keeps the low
        // 32 bits, so trace 4294967297 would be stored as 1.
        if (be32(out + byte - 1) == 0) put_be32(out + byte - 1, static_cast<std::uint32_t>(number));
    }
}

// Multiversioned functions need external linkage: clang reports internal ones as unused.
namespace detail {

// Word by word through memcpy, so that the compiler reverses (and converts) several words per
// instruction.
template <bool Ieee>
inline __attribute__((always_inline)) void store_big_endian(const std::uint32_t* __restrict samples,
                                                            unsigned char* __restrict out,
                                                            std::uint32_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // Conversion works on the value in host order, so it has to precede the byte reversal.
        const std::uint32_t value = Ieee ? segy::ibm_to_ieee_bits(samples[i]) : samples[i];
        const std::uint32_t word = to_big_endian(value);
        // memcpy also frees out from any alignment requirement.
        std::memcpy(out + 4 * i, &word, 4);
    }
}

// The template argument settles the conversion at compile time, leaving no test per sample, and
// forced inlining compiles the loop anew inside each multiversioned function.
TRIMBORA_CLONES_AVX2 void big_endian_words(const std::uint32_t* samples, unsigned char* out,
                                           std::uint32_t count) {
    store_big_endian<false>(samples, out, count);
}

TRIMBORA_CLONES_AVX2 void big_endian_ieee_words(const std::uint32_t* samples, unsigned char* out,
                                                std::uint32_t count) {
    store_big_endian<true>(samples, out, count);
}

}  // namespace detail

void standard_samples(const std::uint32_t* samples, unsigned char* out, std::uint32_t count,
                      bool ieee) {
    if (ieee)
        detail::big_endian_ieee_words(samples, out, count);
    else
        detail::big_endian_words(samples, out, count);
}

}  // namespace trimbora::standard
