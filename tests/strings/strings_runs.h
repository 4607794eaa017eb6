#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/seg2_writer.h"
#include "support/test_files.h"

// Runs of the built trimbora-strings in a test directory, and its --csv records taken apart.
namespace trimbora::testing {

run_result run_strings(const std::filesystem::path& dir, const std::vector<std::string>& args);

// One CSV record per line (the program's fields never hold a line break).
std::vector<std::vector<std::string>> csv_records(const std::string& text);
std::vector<std::vector<std::string>> records_of(const std::vector<std::vector<std::string>>& all,
                                                 const std::string& type);

// A text file's whole content.
std::string read_text(const std::filesystem::path& path);

// The line of the default dictionary holding the nth row named `name`, counted from 1 as
// trimbora-strings counts them.
std::string default_row_line(const std::string& name, int nth = 1);

// A file of `traces` traces of four 32-bit samples, each trace with its own strings.
seg2_file survey_file(std::vector<string_entry> file_strings,
                      std::vector<std::vector<string_entry>> trace_strings);

}  // namespace trimbora::testing
