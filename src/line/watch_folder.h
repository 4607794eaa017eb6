#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "line/line_files.h"

// What a watch sees of a folder from poll to poll: each file's size and modification time, and
// since when they have stayed as they are. Only polls: a network share tells no one of changes.
namespace trimbora::line {

using watch_clock = std::chrono::steady_clock;

struct file_stamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    friend bool operator==(const file_stamp&, const file_stamp&) = default;
};

struct seen_file {
    file_stamp stamp;
    watch_clock::time_point since;  // first poll that saw this stamp
    // Whether it begins as SEG-2 does, looked at once per stamp: a poll opens only the files
    // that are new or have changed.
    bool looked_at = false;
    bool seg2 = false;
    left_out_file left_out;
};

struct folder_view {
    std::map<std::string, seen_file> files;  // by own name
};

// Takes this poll's stamps of the named files (own names in `folder`): a stamp unlike the last
// one starts its wait again; files gone are forgotten.
void take_stamps(folder_view& view, const std::string& folder,
                 const std::vector<std::string>& names, watch_clock::time_point now);

// This poll's files of the folder, its own outputs passed over, in the order of their names:
// the stamps taken as above, the SEG-2 files and those left out as find_folder_files finds them.
// `folder_unreadable` when the folder cannot be listed.
found_files poll_folder(folder_view& view, const std::string& folder, watch_clock::time_point now);

// The file's stamp has stayed the same over polls at least `settle` apart.
bool settled(const seen_file& file, watch_clock::time_point now, watch_clock::duration settle);

// The whole file as it is now, read through a read-only open; false when it cannot be read or
// its size is not `size` any more.
bool read_whole_file(const std::string& path, std::uint64_t size,
                     std::vector<unsigned char>& bytes);

}  // namespace trimbora::line
