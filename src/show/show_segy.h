#pragma once

#include <cstdio>
#include <string>

namespace trimbora::show {

// Exit statuses: 0 a whole SEG-Y file was shown; 1 the file cannot be read or is not SEG-Y (or
// shrank while being read); 2 the command line is wrong; 3 the file is not a whole SEG-Y file
// (no reel header, a trace running past the end, bytes after the last whole trace), shown up to
// its last whole trace; 4 the show stopped because memory ran out or on another failure of the
// system.
inline constexpr int status_not_segy = 1;
inline constexpr int status_usage = 2;
inline constexpr int status_not_whole = 3;
inline constexpr int status_stopped = 4;

// Prints on `out` what a SEG-Y file holds: its byte order, the text cards and fixed fields of
// the reel header, and the main fields of the first and last trace of every shot. Says on `err`
// why a file cannot be read, or read whole; the exit status.
int show_segy(std::FILE* out, std::FILE* err, const std::string& path);

}  // namespace trimbora::show
