/*
 * Turns little-endian headers and host-order samples into the big-endian bytes of a standard SEG-Y
 * file. The binary and trace headers go through reverse_fields, which swaps them by a table of
 * field positions and widths, and are then patched in the output, where values already read as
 * big-endian. Text is translated byte by byte, and samples are swapped in a loop compiled once
 * with and once without the IBM to IEEE conversion. Each function works only on the buffers it is
 * given, so the caller provides the space and the order.
 */
#include "standard_format/standard_headers.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/multiversion.h"
#include "segy/byte_numbers.h"
#include "segy/ebcdic.h"
#include "segy/ibm_to_ieee.h"
#include "segy/rev1_fields.h"
#include "segy/segy_reader.h"

namespace trimbora::standard_format {

namespace {

// Reverses every field of the table; `first` is the byte number of record[0].
void reverse_fields(const unsigned char* record, unsigned char* out,
                    std::span<const segy::rev1_field> fields, std::size_t first) {
    // Only bytes covered by a table entry are written; the rest of `out` keeps what the caller had
    // there. A field that is not 4 bytes wide is moved as 2 bytes.
    for (const segy::rev1_field& f : fields) {
        // Field numbers count from `first`: in a trace header, where `first` is 1, byte 5 is at
        // offset 4.
        const std::size_t at = f.byte - first;
        if (f.width == 4)
            platform::store_be32(out + at, platform::load_le32(record + at));
        else
            platform::store_be16(out + at, platform::load_le16(record + at));
    }
}

}  // namespace

void standard_text(const unsigned char* text, unsigned char* out, bool ascii) {
    for (std::size_t i = 0; i < segy::text_header_bytes; ++i) {
        // Replaced before the translation, so that either encoding gets its own space. Unlike
        // rev2_text, this reads each byte on its own and looks for no UTF-8.
        const unsigned char c = text[i] == 0 ? ' ' : text[i];
        out[i] = ascii ? c : segy::ascii_to_ebcdic(c);
    }
}

void standard_binary(const unsigned char* binary, unsigned char* out, bool ieee) {
    constexpr std::size_t first = segy::byte::reel::binary_header;
    reverse_fields(binary, out, segy::binary_header_fields(), first);
    // The patches must follow the reversal, which would overwrite them; hence the big-endian load
    // from `out`.
    if (platform::load_be16(out + segy::byte::reel::revision - first) == 0)
        platform::store_be16(out + segy::byte::reel::revision - first, 0x0100);
    platform::store_be16(out + segy::byte::reel::extended_text_headers - first, 0);
    if (ieee)
        platform::store_be16(out + segy::byte::reel::sample_format_code - first,
                             segy::ieee_format_code);
}

void standard_trace_header(const unsigned char* header, unsigned char* out, std::uint64_t number) {
    reverse_fields(header, out, segy::trace_header_fields(), 1);
    for (std::size_t byte :
         {segy::byte::trace::sequence_in_line, segy::byte::trace::sequence_in_file}) {
        // A number the input already holds is kept; zero is the same in either byte order. Only
        // the low 32 bits of `number` fit the field.
        if (platform::load_be32(out + byte - 1) == 0)
            platform::store_be32(out + byte - 1, static_cast<std::uint32_t>(number));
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
        // `Ieee` is a template argument, so the choice costs no test per sample. The __restrict
        // pointers require that `samples` and `out` do not overlap.
        const std::uint32_t value = Ieee ? segy::ibm_to_ieee_bits(samples[i]) : samples[i];
        platform::store_be32(out + 4 * i, value);
    }
}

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

}  // namespace trimbora::standard_format
