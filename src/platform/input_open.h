#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Opening an input for reading without ever waiting or reading from anything but a regular file:
// a FIFO without a writer would hold an open for ever, and a device or a directory holds no data
// to convert. Every file a program reads (SEG-2 inputs, the dictionary, SEG-Y files) is opened
// here.
namespace trimbora::platform {

struct opened_file {
    int descriptor = -1;  // -1 when not opened
    std::uint64_t size = 0;
    int error_number = 0;      // errno of the failed open; EISDIR for a directory
    bool not_regular = false;  // a FIFO, a device or a socket, opened and closed unread
};

// Opens `name` for binary reading, blocking reads, when it is a regular file (a symbolic link is
// followed).
opened_file open_regular_file(const std::string& name);

struct opened_input {
    std::FILE* stream = nullptr;  // null when not opened
    std::uint64_t size = 0;
    int error_number = 0;
    bool not_regular = false;
};

// The same as a stream.
opened_input open_regular_input(const std::string& name);

}  // namespace trimbora::platform
