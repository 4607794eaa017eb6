#pragma once

#include <array>
#include <cstdint>

#include "seg2/byte_order.h"
#include "seg2/input_file.h"

namespace trimbora::seg2 {

// Room for one string entry's text: at most 99 characters and their terminating zero.
using string_buffer = std::array<char, 100>;

// Reads one string list entry's text into `text`, zero-terminated. Each entry begins with its
// length L (counting the two length bytes) and is followed by the next at its start plus L.
// Returns false at the zero length that ends the list; skips entries of length 2, which hold no
// text, by reading on. A length of 1 or a negative one leaves no byte count to go on: cut short.
bool read_string_entry(input_file& in, bool byte_order_reversed, string_buffer& text);

// Hands every entry of the list at the input's position to `apply`, in file order, and leaves
// the input behind the list's zero length.
template <typename Apply>
void read_string_list(input_file& in, bool byte_order_reversed, string_buffer& text,
                      Apply&& apply) {
    while (read_string_entry(in, byte_order_reversed, text))
        apply(text.data());
}

}  // namespace trimbora::seg2
