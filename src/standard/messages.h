#pragma once

#include <cstdio>
#include <string>

#include "segy/segy_reader.h"
#include "standard/standard_copy.h"

namespace trimbora::standard {

// Exit statuses: 0 the copy was written; 1 IN is not a SEG-Y file as trimbora writes it;
// 2 the command line is wrong or OUT would overwrite IN; 3 OUT could not be written; 4 the copy
// stopped because memory ran out or on another failure of the system.
inline constexpr int status_input_refused = 1;
inline constexpr int status_usage = 2;
inline constexpr int status_output_failed = 3;
inline constexpr int status_stopped = 4;

// Says on `console` why IN could not be read; the exit status.
int report(std::FILE* console, const segy::read_error& e, const std::string& in);
// Says why no copy was made; the exit status.
int report(std::FILE* console, const refusal& r, const std::string& in, const std::string& out);

}  // namespace trimbora::standard
