#pragma once

#include <cstddef>

namespace trimbora::look {

// Fontconfig reads its configuration when a font is first chosen. Where memory runs out in the
// middle of that it does not fail: it prints a line for every rule it could not parse (enough to
// fill a pipe) and goes on with what it has. So before a font is chosen there must be room for
// it: throws std::bad_alloc where the process cannot map `room` more bytes.
inline constexpr std::size_t font_room = std::size_t{16} << 20;
void make_sure_fonts_have_room(std::size_t room = font_room);

}  // namespace trimbora::look
