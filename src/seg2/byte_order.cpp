/*
 * Reverses the bytes of fields in place, either one field or several laid end to end. Widths of 2,
 * 4 and 8 go through a whole word; other widths are swapped byte by byte.
 */
#include "seg2/byte_order.h"

#include <cstring>
#include <utility>

namespace trimbora::seg2 {

namespace {

template <typename Word>
Word swapped(Word value) {
    // The lowest byte moves over first: 0x1234 gives 0x34, then 0x3412.
    Word result = 0;
    for (std::size_t i = 0; i < sizeof(Word); ++i) {
        result = static_cast<Word>(result << 8 | (value & 0xFF));
        value = static_cast<Word>(value >> 8);
    }
    return result;
}

template <typename Word>
void reverse_words(unsigned char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        Word word;
        // Copied in and out because the bytes need not be aligned for Word.
        std::memcpy(&word, bytes + i * sizeof(Word), sizeof(Word));
        word = swapped(word);
        std::memcpy(bytes + i * sizeof(Word), &word, sizeof(Word));
    }
}

}  // namespace

void reverse_each(void* fields, std::size_t count, std::size_t width) {
    auto* bytes = static_cast<unsigned char*>(fields);
    switch (width) {
        case 2:
            reverse_words<std::uint16_t>(bytes, count);
            break;
        case 4:
            reverse_words<std::uint32_t>(bytes, count);
            break;
        case 8:
            reverse_words<std::uint64_t>(bytes, count);
            break;
        default:
            for (std::size_t i = 0; i < count; ++i) {
                unsigned char* field = bytes + i * width;
                // The ends meet in the middle, so an odd width keeps its middle byte.
                for (std::size_t a = 0, b = width - 1; a < b; ++a, --b)
                    std::swap(field[a], field[b]);
            }
    }
}

void reverse_bytes(void* field, std::size_t width) {
    reverse_each(field, 1, width);
}

}  // namespace trimbora::seg2
