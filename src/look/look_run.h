#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "look/command_line.h"
#include "picture/picture_name.h"

namespace trimbora::look {

// Draws the records of `c.file` asked for (all when none is) into `c.directory` (the file's own
// when empty), printing the path of each picture written on `out` and every problem on `err`.
// The exit status (see messages.h).
int run_look(const command& c, std::FILE* out, std::FILE* err);

}  // namespace trimbora::look
