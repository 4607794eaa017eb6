/*
 * Lays out a 3200-byte text header as 40 cards of 80 bytes, in ASCII or EBCDIC. rev2_text gathers
 * each card as a string, from fixed text, the caller's card 38 or a numbered prefix with the
 * input's own text, and write_card then encodes it and cuts or pads it to exactly 80 bytes.
 * provenance_card makes a text that fits card 38, so it has to run before rev2_text, which takes
 * the result as an argument. No state is kept between calls.
 */
#include "standard_format/rev2_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "segy/ebcdic.h"
#include "segy/segy_reader.h"
#include "text/printable.h"

namespace trimbora::standard_format {

namespace {

constexpr std::size_t card_bytes = 80;
constexpr std::size_t prefix_bytes = 4;  // "C nn "

// The UTF-8 sequence at `at` (of `left` bytes): its code point and length, or length 0 where the
// bytes are no valid sequence (overlong forms and surrogates included).
struct decoded {
    char32_t point = 0;
    std::size_t length = 0;
};

decoded utf8_at(const unsigned char* at, std::size_t left) {
    const unsigned char lead = at[0];
    std::size_t length = 0;
    char32_t point = 0;
    char32_t least = 0;
    // `least` is the smallest code point that needs this length, for the overlong test below.
    // Bytes 0x80-0xC1 and 0xF5-0xFF can start no valid sequence and give length 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, point = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, point = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, point = lead & 0x07, least = 0x10000;
    } else {
        return {};
    }
    if (length > left) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((at[i] & 0xC0) != 0x80) return {};
        // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes (0x03 << 6) |
        // 0x29 = 0xE9.
        point = (point << 6) | (at[i] & 0x3F);
    }
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return {};
    return {point, length};
}

// One card of `text` bytes into 80 bytes at `out`, spaces after it.
void write_card(std::string_view text, unsigned char* out, bool ascii) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size() && n < card_bytes;) {
        unsigned char latin1 = bytes[i] == 0 ? ' ' : bytes[i];
        std::size_t used = 1;
        // A byte that starts no valid sequence, such as one whose tail was cut off at the end of
        // the card's text, stays a single Latin-1 character.
        if (!ascii && bytes[i] >= 0x80) {
            if (const decoded d = utf8_at(bytes + i, text.size() - i); d.length != 0) {
                latin1 = d.point <= 0xFF ? static_cast<unsigned char>(d.point) : '?';
                used = d.length;
            }
        }
        out[n++] = ascii ? latin1 : segy::ascii_to_ebcdic(latin1);
        i += used;
    }
    const unsigned char space = ascii ? ' ' : segy::ascii_to_ebcdic(' ');
    std::memset(out + n, space, card_bytes - n);
}

}  // namespace

std::string provenance_card(const provenance& made) {
    std::string card = "C38 " + std::string(made.program) + " " + std::string(made.version) +
                       " from " + text::printable_copy(made.first_file) + ", " +
                       std::to_string(made.files) + (made.files == 1 ? " file" : " files");
    // A whole interval such as 250 adds nothing; 62.5 adds ", interval 62.5 us". Zero, negative
    // and NaN values fail the first test.
    if (made.exact_interval > 0 && made.exact_interval != std::floor(made.exact_interval)) {
        char interval[48];
        std::snprintf(interval, sizeof interval, ", interval %.9g us", made.exact_interval);
        card += interval;
    }
    if (card.size() > card_bytes) card.resize(card_bytes);
    return card;
}

void rev2_text(const unsigned char* text, unsigned char* out, bool ascii, std::string_view card38) {
    for (int card = 1; card <= 40; ++card) {
        unsigned char* to = out + (card - 1) * card_bytes;
        std::string line;
        if (card == 38) {
            line = card38;
        } else if (card == 39) {
            line = "C39 SEG-Y_REV2.1";
        } else if (card == 40) {
            line = "C40 END TEXTUAL HEADER";
        } else {
            char prefix[prefix_bytes + 1];
            std::snprintf(prefix, sizeof prefix, "C%2d ", card);
            line = prefix;
            // The explicit length carries zero bytes along for write_card to turn into spaces; the
            // last four bytes of the input card give way to the prefix.
            line.append(reinterpret_cast<const char*>(text) + (card - 1) * card_bytes,
                        card_bytes - prefix_bytes);
        }
        write_card(line, to, ascii);
    }
}

}  // namespace trimbora::standard_format
