#pragma once

#include <cstddef>

namespace trimbora::segy {

// The EBCDIC of SEG-Y text headers as the field's readers decode it (see ebcdic.cpp), a
// one-to-one mapping of all 256 bytes, Latin-1 on the ASCII side.
unsigned char ascii_to_ebcdic(unsigned char ascii);
unsigned char ebcdic_to_ascii(unsigned char ebcdic);

// Whether a text header reads as EBCDIC rather than ASCII: EBCDIC spaces (0x40) outnumber ASCII
// ones (0x20). Cards of either kind are mostly spaces.
bool looks_like_ebcdic(const unsigned char* text, std::size_t size);

}  // namespace trimbora::segy
