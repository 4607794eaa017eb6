#include "keywords/apply_keyword_string.h"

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

effect_memory make_effect_memory(const keyword_table& table) {
    return effect_memory{std::vector<remembered_effect>(table.entries.size())};
}

const row_effect& carry_out_remembered(const keyword_entry& row, std::string_view text,
                                       segy::headers& headers, remembered_effect& memory) {
    if (memory.known && memory.text == text) {
        store_again(memory.effect, headers);
        return memory.effect;
    }
    memory.effect = row_effect{};
    carry_out(row, text, headers, memory.effect);
    memory.known = effect_says_everything(row);
    if (memory.known) memory.text.assign(text);
    return memory.effect;
}

}  // namespace trimbora::keywords
