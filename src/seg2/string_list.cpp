#include "seg2/string_list.h"

#include <algorithm>
#include <cstring>

namespace trimbora::seg2 {

bool read_string_entry(input_file& in, bool byte_order_reversed, std::string_view& text) {
    for (;;) {
        unsigned char field[2];
        read_exact(in, field, 2);
        if (byte_order_reversed) platform::reverse_bytes(field, 2);
        const auto length = static_cast<std::int16_t>(platform::load_le16(field));
        if (length == 0) return false;
        if (length == 1 || length < 0) throw cut_short{};
        if (length == 2) continue;

        const std::size_t stored = static_cast<std::size_t>(length) - 2;
        const std::size_t kept = std::min(stored, max_string_length);
        // Taken where it stands in the buffer: a skip that follows moves the position only, and
        // the bytes stay until the next read.
        const auto* start = reinterpret_cast<const char*>(read_view(in, kept));
        if (stored > kept) skip(in, stored - kept);
        const void* zero = std::memchr(start, '\0', kept);
        text = std::string_view(
            start, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - start) : kept);
        return true;
    }
}

}  // namespace trimbora::seg2
