#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "look/command_line.h"

namespace trimbora::look {

// The picture's file name: "1001.sgy" and record 1001 make "1001.record-1001.png".
std::string picture_name(const std::filesystem::path& file, std::int32_t record);

// Draws the records of `c.file` asked for (all when none is) into `c.directory` (the file's own
// when empty), printing the path of each picture written on `out` and every problem on `err`.
// The exit status (see messages.h).
int run_look(const command& c, std::FILE* out, std::FILE* err);

}  // namespace trimbora::look
