#pragma once

#include <string_view>

namespace trimbora::findings {

// A string's keyword: its first token, as the dictionary's rows are matched against it.
std::string_view keyword_of_string(std::string_view text);

// The value a code-1 row reads from a string: the first token after the keyword; empty when there
// is none.
std::string_view first_value(std::string_view text);

}  // namespace trimbora::findings
