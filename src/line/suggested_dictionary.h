#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "line/file_numbers.h"
#include "line/line_files.h"
#include "line/recordings.h"
#include "survey/walk_storage.h"

// --suggest: the starting dictionary trimbora-strings suggests for a recording's files, used in
// its place and written beside the recording's output.
namespace trimbora::line {

// The suggestion's text for the recording's files, read as trimbora-strings reads them.
std::string suggested_dictionary(const std::vector<line_file>& files,
                                 const numbered_line& numbering, const recording& r,
                                 const survey::walk_storage& storage);

// NAME.segykeyw.ord beside the output NAME.sgy.
std::string suggestion_path(const recording& r);

// Writes the text staged, as every output is. Throws output_failed.
void write_suggestion(const std::string& path, const std::string& text);

}  // namespace trimbora::line
