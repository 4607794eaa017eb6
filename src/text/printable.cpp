/*
 * Replaces control bytes in a copy of equal length, leaving the caller's text untouched.
 */
#include "text/printable.h"

namespace trimbora::text {

std::string printable_copy(std::string_view text) {
    std::string shown(text);
    for (char& c : shown)
        if (is_control_byte(static_cast<unsigned char>(c))) c = ' ';
    return shown;
}

}  // namespace trimbora::text
