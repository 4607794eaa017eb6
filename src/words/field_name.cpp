#include "words/field_name.h"

namespace trimbora::words {

std::string field_name(keywords::header_part header, unsigned first_byte, unsigned byte_count) {
    const unsigned last = first_byte + byte_count - 1;
    const std::string bytes = std::to_string(first_byte) + "-" + std::to_string(last);
    if (header == keywords::header_part::trace) return "trace " + bytes;
    // A whole card of the text part: its bytes, and its number among the standard's forty.
    if (byte_count == 80 && (first_byte - 1) % 80 == 0 && last <= 3200)
        return "reel bytes " + bytes + " (card " + std::to_string((first_byte - 1) / 80 + 1) + ")";
    return "reel " + bytes;
}

}  // namespace trimbora::words
