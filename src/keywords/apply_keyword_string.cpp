#include "keywords/apply_keyword_string.h"

#include <bit>
#include <cstring>

#include "keywords/keyword_functions.h"

namespace trimbora::keywords {

namespace {

// Rows whose every store is in their effect. A text card's bytes are not (only its length), and
// a row that does nothing or is undefined costs nothing to carry out again.
bool effect_says_everything(const keyword_entry& row) {
    switch (row.function_code) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 6:
            return true;
        default:
            return false;
    }
}

void store_again(const row_effect& effect, segy::headers& headers) {
    for (std::size_t i = 0; i < effect.count; ++i) {
        const stored_value& stored = effect.stored[i];
        const std::size_t word = (stored.first_byte + 1u) / 2u;
        const auto low16 = static_cast<std::int16_t>(static_cast<std::uint16_t>(stored.value));
        if (stored.header == header_part::reel)
            headers.reel.set_word(word, low16);
        else if (stored.form == value_form::int16)
            headers.trace.set_word(word, low16);
        else
            headers.trace.set_bits32(word, static_cast<std::uint32_t>(stored.value));
    }
}

// 1024 places, about ten times the different strings a file of 24 traces holds, so that places
// are seldom shared; a few hundred bytes each once used.
constexpr int memory_place_bits = 10;

std::uint64_t word_at(std::string_view text, std::size_t at) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    return word;
}

}  // namespace

void carry_out(const keyword_entry& row, std::string_view text, segy::headers& headers,
               row_effect& effect) {
    switch (row.function_code) {
        case 0:
            break;
        case 1:
            store_scaled_value(row, text, headers.trace, effect);
            break;
        case 2:
            store_reel_code(row, text, headers.reel, effect);
            break;
        case 3:
            store_text_card(row, text, headers.reel, effect);
            break;
        case 4:
            store_trace_kind(row, text, headers.trace, effect);
            break;
        case 5:
            store_value_list(row, text, headers.trace, effect);
            break;
        case 6:
            store_acquisition_date(row, text, headers.trace, effect);
            break;
        default:
            effect.undefined_function = true;
            break;
    }
}

effect_memory make_effect_memory() {
    return effect_memory{std::vector<remembered_string>(std::size_t{1} << memory_place_bits)};
}

remembered_string& place_of(effect_memory& memory, std::string_view text) {
    // Every byte counts, 8 at a time, the last 8 (which may overlap the ones before) as one more
    // word; a multiplication at the end spreads them over the bits the place is taken from.
    const std::size_t size = text.size();
    std::uint64_t hash = size;
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 <= size; at += 8)
            hash = std::rotl(hash, 23) ^ word_at(text, at);
        hash = std::rotl(hash, 23) ^ word_at(text, size - 8);
    } else {
        for (const char c : text)
            hash = hash << 8 | static_cast<unsigned char>(c);
    }
    return memory.places[(hash * 0x9E3779B97F4A7C15u) >> (64 - memory_place_bits)];
}

void carry_out_again(const keyword_entry& row, std::string_view text, segy::headers& headers,
                     row_effect& effect) {
    if (effect_says_everything(row)) {
        store_again(effect, headers);
        return;
    }
    effect = row_effect{};
    carry_out(row, text, headers, effect);
}

}  // namespace trimbora::keywords
