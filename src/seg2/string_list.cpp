#include "seg2/string_list.h"

#include <algorithm>
#include <cstring>

namespace trimbora::seg2 {

bool read_string_entry(input_file& in, bool byte_order_reversed, string_buffer& text) {
    for (;;) {
        unsigned char field[2];
        read_exact(in, field, 2);
        if (byte_order_reversed) reverse_bytes(field, 2);
        const auto length = static_cast<std::int16_t>(load_le16(field));
        if (length == 0) return false;
        if (length == 1 || length < 0) throw cut_short{};
        if (length == 2) continue;

        const std::size_t stored = static_cast<std::size_t>(length) - 2;
        const std::size_t kept = std::min(stored, text.size() - 1);
        read_exact(in, text.data(), kept);
        if (stored > kept) skip(in, stored - kept);
        // The text ends at its zero byte or, failing one, at the end of the entry.
        text[kept] = '\0';
        return true;
    }
}

}  // namespace trimbora::seg2
