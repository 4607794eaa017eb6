#pragma once

#include <string>

#include "line/line_run.h"
#include "platform/command_line.h"

namespace trimbora::line {

// --watch, --settle S and --once into `options`; false, with `why`, for a combination refused
// as usage.
bool read_watch_options(const platform::parsed_command_line& parsed, line_options& options,
                        std::string& why);

}  // namespace trimbora::line
