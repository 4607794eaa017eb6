#pragma once

#include <cstdint>
#include <string_view>

#include "platform/byte_order.h"
#include "seg2/input_file.h"

namespace trimbora::seg2 {

// The most characters of a string entry's text that are kept; the rest of a longer entry is
// skipped.
inline constexpr std::size_t max_string_length = 99;

// Reads one string list entry's text into `text`: at most max_string_length characters, ending
// at the entry's first zero byte or, failing one, at the end of the entry. The text is a view of
// the input's buffer, valid until the next read from `in`. Each entry begins with its length L
// (counting the two length bytes) and is followed by the next at its start plus L. Returns false
// at the zero length that ends the list; skips entries of length 2, which hold no text, by reading
// on. A length of 1 or a negative one leaves no byte count to go on: cut short.
bool read_string_entry(input_file& in, bool byte_order_reversed, std::string_view& text);

// Hands every entry of the list at the input's position to `apply`, in file order, and leaves
// the input behind the list's zero length.
template <typename Apply>
void read_string_list(input_file& in, bool byte_order_reversed, Apply&& apply) {
    std::string_view text;
    while (read_string_entry(in, byte_order_reversed, text))
        apply(text);
}

}  // namespace trimbora::seg2
