#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "keywords/keyword_table.h"

namespace trimbora::keywords {

inline constexpr const char* dictionary_file_name = "segykeyw.ord";
// The spelling of the converter's message about a missing dictionary, which users create.
inline constexpr const char* dictionary_upper_case_name = "SEGYKEYW.ORD";

// The dictionary of the current directory, as the converter and trimbora-strings find it:
// segykeyw.ord, or SEGYKEYW.ORD only where segykeyw.ord does not exist (ENOENT); a
// segykeyw.ord that exists but cannot be read is not passed over. Throws dictionary_error
// (missing, with the full path of segykeyw.ord and why) when neither can be read.
struct found_dictionary {
    std::string name;  // the name read
    std::string text;
};
found_dictionary read_current_dictionary();

// Loads the dictionary of the current directory (read_current_dictionary), or the file at
// `path`. Throws dictionary_error when the file cannot be opened or a line holds more than ten
// parameters.
keyword_table load_keyword_table();
keyword_table load_keyword_table(const std::string& path);

// Parses the dictionary's text as the file loader does: whole lines of any length, "*" lines,
// empty lines and lines of only spaces and tabs skipped, fields split at spaces and tabs.
keyword_table parse_keyword_table(std::string_view text);

// The dictionary file's whole text. Throws dictionary_error when it cannot be opened or is a
// folder.
std::string read_dictionary_text(const std::string& path);

// One entry line as written, split into fields as the loader splits it: the first is the
// keyword, and the line's newline still ends the last field. For programs that look at what a
// line says before it becomes numbers.
struct dictionary_line {
    std::size_t line_number = 0;
    std::vector<std::string> fields;
};
std::vector<dictionary_line> split_dictionary_lines(std::string_view text);

// The same line as it streams in, its fields valid only during the call, with the row it loads.
struct dictionary_line_view {
    std::size_t line_number = 0;
    std::span<const std::string_view> fields;
};
using line_look = std::function<void(const dictionary_line_view&, const keyword_entry&)>;

// Loads the file at `path` as load_keyword_table does, in one pass that never holds its text,
// handing `look` each entry line before the next is read.
keyword_table load_keyword_table(const std::string& path, const line_look& look);

// The same for the dictionary of the current directory, with the name it read.
struct loaded_dictionary {
    std::string name;
    keyword_table table;
};
loaded_dictionary load_current_dictionary(const line_look& look);

}  // namespace trimbora::keywords
