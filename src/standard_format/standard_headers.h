#pragma once

#include <cstdint>

namespace trimbora::standard_format {

// Text header: each of the 3200 bytes as EBCDIC (code page 500 with '|' at 0x6A, as segyio and
// Seismic Unix read it; see segy/ebcdic.h), or kept ASCII when `ascii`; zero bytes, which
// trimbora leaves after its cards, as spaces either way.
void standard_text(const unsigned char* text, unsigned char* out, bool ascii);

// Binary part of the reel header (the 400 bytes from 3201), little-endian in, big-endian out, each
// field reversed by its rev 1 width. Revision 0 becomes 0x0100 (rev 1), extended text headers
// become 0 (the copy has none), and the sample format code 5 when `ieee`. The fixed-length flag is
// left as it stands: it is known only after the last trace (see fixed_length_flag).
void standard_binary(const unsigned char* binary, unsigned char* out, bool ieee);

// Trace header, little-endian in, big-endian out, field by field; the sequence numbers in line
// and in file (bytes 1-4, 5-8) that trimbora leaves 0 become the trace's `number`, from 1.
void standard_trace_header(const unsigned char* header, unsigned char* out, std::uint64_t number);

// Sample words in host order to big-endian bytes, converted to IEEE singles when `ieee`.
void standard_samples(const std::uint32_t* samples, unsigned char* out, std::uint32_t count,
                      bool ieee);

}  // namespace trimbora::standard_format
