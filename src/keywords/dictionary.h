#pragma once

#include <cstdio>
#include <string_view>

#include "keywords/keyword_table.h"

namespace trimbora::keywords {

inline constexpr const char* dictionary_file_name = "segykeyw.ord";

// Loads "segykeyw.ord" from the current directory. Ends the run (status 7) when the file cannot
// be opened and (status 9) on a line with more than ten parameters.
keyword_table load_keyword_table(std::FILE* console);

// Parses the dictionary's text as the file loader does: whole lines of any length, "*" lines,
// empty lines and lines of only spaces and tabs skipped, fields split at spaces and tabs.
keyword_table parse_keyword_table(std::string_view text, std::FILE* console);

}  // namespace trimbora::keywords
