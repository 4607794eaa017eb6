#pragma once

#include <string>
#include <string_view>

// Text from an input (a SEG-2 string, a text card, a file name) as a program may quote it on one
// console line: a control byte (below 0x20, and 0x7F) would break the line or drive the terminal
// (an escape sequence), so each is a space, as the SEG-Y text cards store them. Bytes from 0x80
// stay: they are the recorder's own characters, UTF-8 names among them.
namespace trimbora::text {

constexpr bool is_control_byte(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

std::string printable_copy(std::string_view text);

}  // namespace trimbora::text
