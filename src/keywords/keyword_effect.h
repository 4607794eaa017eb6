#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "keywords/keyword_table.h"

namespace trimbora::keywords {

enum class header_part : std::uint8_t { trace, reel };
enum class value_form : std::uint8_t { int16, int32, float32, text };

// One value a dictionary row put into a header, where SEG-Y tables would look for it.
struct stored_value {
    header_part header;
    value_form form;
    std::uint16_t first_byte;  // 1-based byte number within its record
    std::uint16_t byte_count;  // 2, 4, or 80 for a text card
    std::int64_t value;        // as stored: integers sign-extended, a float's bits, a card's length
};

// What carrying out one row did with one string. A value list stores at most nine values.
struct row_effect {
    std::uint8_t count = 0;
    std::uint8_t values_read = 0;     // by a value list: its values, up to nine, stored or not
    bool undefined_function = false;  // the row's function code is not 0 to 6
    std::array<stored_value, 9> stored;
};

// Reported to the observer of apply_keyword_string: once for each row a string meets, after the
// row was carried out, or once with no row when the string meets none.
struct keyword_event {
    std::string_view text;
    const keyword_entry* row = nullptr;
    std::size_t row_index = 0;
    const row_effect* effect = nullptr;
};

}  // namespace trimbora::keywords
