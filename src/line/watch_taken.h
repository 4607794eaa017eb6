#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The list of the files a watch took into an output, beside it (NAME.taken for NAME.sgy), one
// text line a file: the order it was taken in across the line's outputs, its size, its
// modification time, the traces it wrote, the output's size once it was in, a checksum of its
// bytes (64-bit FNV-1a, in hex) and its own name:
//
//   7 768456 1767484800123456789 48 4462400 9ae16a3b2f90404f 1007.dat
//
// A second watch of the folder reads these lists to go on where the first stopped.
namespace trimbora::line {

struct taken_file {
    std::uint64_t order = 0;  // from 1, across every output of the line
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds, as platform::file_stamp gives them
    std::uint64_t traces = 0;
    std::uint64_t output_end = 0;  // bytes of the output holding this file and those before it
    std::uint64_t content = 0;     // content_sum of its bytes
    std::string name;
};

// 64-bit FNV-1a of the bytes: what tells a file renamed from another one of the same size.
std::uint64_t content_sum(const unsigned char* bytes, std::size_t size);

struct taken_list {
    std::string output;  // the output's path
    std::vector<taken_file> files;
};

// NAME.taken for the output NAME.sgy.
std::string taken_list_path(const std::string& output);

// The line of a taken file, with its line feed; and back. False for a line that is not one.
std::string taken_line(const taken_file& file);
bool read_taken_line(const std::string& line, taken_file& file);

// Every taken list of the folder ("" for the current one), in the order their first files were
// taken; lines that do not read are passed over.
std::vector<taken_list> read_taken_lists(const std::string& folder);

// Adds the file's line to the output's list, flushed; false with errno when it could not.
bool add_taken_file(const std::string& output, const taken_file& file);

// An empty list for a new output (a list left from an earlier output of the name is emptied);
// false with errno.
bool begin_taken_list(const std::string& output);

}  // namespace trimbora::line
