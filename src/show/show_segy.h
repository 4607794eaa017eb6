#pragma once

#include <cstdio>
#include <string>

namespace trimbora::show {

// Prints on `out` what a SEG-Y file holds: its byte order, the text cards and fixed fields of
// the reel header, and the main fields of the first and last trace of every shot. Says on `err`
// why a file cannot be read; the exit status (0 shown, 1 not readable as SEG-Y).
int show_segy(std::FILE* out, std::FILE* err, const std::string& path);

}  // namespace trimbora::show
