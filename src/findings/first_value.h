#pragma once

#include <string_view>

namespace trimbora::findings {

// The value a code-1 row reads from a string: the first token after the keyword; empty when there
// is none.
std::string_view first_value(std::string_view text);

}  // namespace trimbora::findings
