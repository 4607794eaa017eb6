#pragma once

#include <string>
#include <string_view>

#include "keywords/keyword_table.h"

namespace trimbora::keywords {

inline constexpr const char* dictionary_file_name = "segykeyw.ord";

// Loads the dictionary file, by default "segykeyw.ord" in the current directory. Throws
// dictionary_error when the file cannot be opened or a line holds more than ten parameters.
keyword_table load_keyword_table(const std::string& path = dictionary_file_name);

// Parses the dictionary's text as the file loader does: whole lines of any length, "*" lines,
// empty lines and lines of only spaces and tabs skipped, fields split at spaces and tabs.
keyword_table parse_keyword_table(std::string_view text);

}  // namespace trimbora::keywords
