#pragma once

#include <string>

#include "line/line_run.h"
#include "platform/command_line.h"

namespace trimbora::line {

// The options as the run takes them; empty, with `why`, for a combination refused as usage.
bool read_line_options(const platform::parsed_command_line& parsed, line_options& options,
                       std::string& why);

// The one place the SEG-Y revision of the outputs is chosen.
segy_revision chosen_revision(const platform::parsed_command_line& parsed);

}  // namespace trimbora::line
