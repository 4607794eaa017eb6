#pragma once

#include <cstdio>

namespace trimbora::platform {

// A stream over an open descriptor (standard output) whose writes go on when a signal breaks one
// off. The C library's own streams drop what they held when a write fails with EINTR, so lines
// printed before a signal would be lost ahead of the line that reports it. Line-buffered on a
// terminal, fully buffered otherwise, like standard output. Falls back to `fallback` when no such
// stream can be made.
std::FILE* interrupt_safe_stream(int descriptor, std::FILE* fallback);

// Such a stream over standard output, or stdout itself.
std::FILE* interrupt_safe_standard_output();

}  // namespace trimbora::platform
