#include "line/watch_folder.h"

#include <set>

#include "platform/files.h"
#include "platform/input_open.h"
#include "platform/path_names.h"

namespace trimbora::line {

void take_stamps(folder_view& view, const std::string& folder,
                 const std::vector<std::string>& names, watch_clock::time_point now) {
    std::set<std::string> present;
    for (const std::string& name : names) {
        file_stamp stamp;
        if (!platform::file_stamp(platform::path_in_folder(folder, name), stamp.size,
                                  stamp.modified))
            continue;
        present.insert(name);
        auto [at, added] = view.files.try_emplace(name, seen_file{stamp, now});
        if (!added && !(at->second.stamp == stamp)) at->second = {stamp, now};
    }
    std::erase_if(view.files, [&](const auto& entry) { return !present.contains(entry.first); });
}

bool settled(const seen_file& file, watch_clock::time_point now, watch_clock::duration settle) {
    return now - file.since >= settle;
}

bool read_whole_file(const std::string& path, std::uint64_t size,
                     std::vector<unsigned char>& bytes) {
    const platform::opened_file opened = platform::open_regular_file(path);
    if (opened.descriptor < 0) return false;
    bool read = opened.size == size;
    if (read) {
        bytes.resize(size);
        read = size == 0 || platform::read_at(opened.descriptor, bytes.data(), size, 0);
    }
    platform::close_file(opened.descriptor);
    return read;
}

}  // namespace trimbora::line
