#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "look/gather.h"

namespace trimbora::look {

struct file_records {
    std::vector<record> records;        // those asked for, in the order they first appear
    std::vector<std::int32_t> numbers;  // every record number of the file, in that order
};

// The records of a SEG-Y file (trimbora's little-endian output or its big-endian standard copy,
// IBM or IEEE samples), grouped by field record number; only those in `wanted` are kept unless it
// is empty. Throws segy::read_error when the file is not such a SEG-Y file.
file_records read_records(const std::string& path, const std::vector<std::int32_t>& wanted);

}  // namespace trimbora::look
