#pragma once

#include <string>
#include <string_view>

namespace trimbora::findings {

// A recorder's text as a line of a report shows it: control characters (a NOTE's line feeds, a
// tab, an escape, DEL) as spaces, as text cards store them; every other byte as it is.
std::string printable(std::string_view text);

}  // namespace trimbora::findings
