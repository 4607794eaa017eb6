#pragma once

#include <cstdint>
#include <cstdio>

// Positions in a stdio stream as 64-bit byte offsets: `long`, which fseek and ftell take, is
// 32 bits on Windows and would stop at 2 GiB there.
namespace trimbora::platform {

// Positions `stream` at `offset` bytes from `origin` (SEEK_SET, SEEK_CUR or SEEK_END); false when
// the system refuses.
bool seek_file(std::FILE* stream, std::int64_t offset, int origin);

// The byte offset `stream` is at; -1 when the system cannot say.
std::int64_t tell_file(std::FILE* stream);

}  // namespace trimbora::platform
