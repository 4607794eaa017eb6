#pragma once

#include <cstdio>
#include <string>

#include "segy/segy_reader.h"

// What a read error means for trimbora-show, whichever it prints: a file cut inside a trace is
// shown up to its last whole trace and ends as not whole; the others end the show at once.
namespace trimbora::show {

// Whether the show goes on to what was read whole before saying the error.
bool shown_up_to_error(const segy::read_error& e);

// The error's line on `err` (after what `out` holds), and the status it ends the show with.
int say_read_error(std::FILE* out, std::FILE* err, const segy::read_error& e,
                   const std::string& path);

}  // namespace trimbora::show
