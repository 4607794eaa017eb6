#include "platform/byte_order.h"

#include <utility>

#include "platform/multiversion.h"

namespace trimbora::platform {

namespace {

// Kept to a load, a swap and a store that the compiler turns into byte shuffles over several
// fields at a time. Each field is loaded before it is stored, so `to` may be `from`.
template <typename Word>
void reverse_words(unsigned char* to, const unsigned char* from, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        Word word;
        std::memcpy(&word, from + i * sizeof(Word), sizeof(Word));
        word = reversed(word);
        std::memcpy(to + i * sizeof(Word), &word, sizeof(Word));
    }
}

}  // namespace

// Byte shuffles need more than SSE2: the AVX2 build swaps 8 words a step, the default one word by
// word.
TRIMBORA_CLONES_AVX2 void reverse_each_into(void* destination, const void* source,
                                            std::size_t count, std::size_t width) {
    auto* to = static_cast<unsigned char*>(destination);
    const auto* from = static_cast<const unsigned char*>(source);
    switch (width) {
        case 2:
            reverse_words<std::uint16_t>(to, from, count);
            break;
        case 4:
            reverse_words<std::uint32_t>(to, from, count);
            break;
        case 8:
            reverse_words<std::uint64_t>(to, from, count);
            break;
        default:
            std::memmove(to, from, count * width);
            for (std::size_t i = 0; i < count; ++i) {
                unsigned char* field = to + i * width;
                for (std::size_t a = 0, b = width - 1; a < b; ++a, --b)
                    std::swap(field[a], field[b]);
            }
    }
}

}  // namespace trimbora::platform
