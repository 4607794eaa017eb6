#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trimbora::standard_format {

// Who made a rev 2.1 copy from what, for its card 38.
struct provenance {
    std::string_view program;  // "trimbora-standard"
    std::string_view version;
    std::string first_file;  // the name of the first input, without its folder
    std::uint64_t files = 1;
    double exact_interval = 0;  // microseconds, said when not whole; 0 when not known
};

// Card 38's text (its "C38 " prefix included), at most 80 bytes.
std::string provenance_card(const provenance& made);

// Text header in the standard's layout: card n (1-40) is "C", n right-aligned in two columns, a
// space, then the first 76 bytes of that card's 80 in `text` (zero bytes as spaces); card 38 is
// `card38`, cards 39 and 40 "C39 SEG-Y_REV2.1" and "C40 END TEXTUAL HEADER". As EBCDIC, a
// card's text is read as UTF-8 where it is valid UTF-8 (a character of Latin-1, which code page
// 500 holds whole, becomes its EBCDIC byte, any other "?"), other bytes as Latin-1; kept as it is
// when `ascii`.
void rev2_text(const unsigned char* text, unsigned char* out, bool ascii, std::string_view card38);

}  // namespace trimbora::standard_format
