/*
 * Polls a folder and remembers, by file name, the last size and modification time seen and since
 * when they have held. A poll lists the names, refreshes the stamps, then opens just the files not
 * yet looked at under their present stamp and sorts all from the remembered answers. The wait test
 * and the whole-file read then work on one file at a time.
 */
#include "line/watch_folder.h"

#include <algorithm>
#include <set>

#include "platform/files.h"
#include "platform/input_open.h"
#include "platform/path_names.h"

namespace trimbora::line {

void take_stamps(folder_view& view, const std::string& folder,
                 const std::vector<std::string>& names, watch_clock::time_point now) {
    // Names whose stamp could be read. A listed file that cannot be stamped is forgotten like one
    // that is gone, and starts a new wait when it returns.
    std::set<std::string> present;
    for (const std::string& name : names) {
        file_stamp stamp;
        if (!platform::file_stamp(platform::path_in_folder(folder, name), stamp.size,
                                  stamp.modified))
            continue;
        present.insert(name);
        seen_file fresh;
        fresh.stamp = stamp;
        fresh.since = now;
        auto [at, added] = view.files.try_emplace(name, fresh);
        // The whole entry is replaced, not just its stamp, so looked_at falls back to false and
        // the changed file is opened again.
        if (!added && !(at->second.stamp == stamp)) at->second = fresh;
    }
    std::erase_if(view.files, [&](const auto& entry) { return !present.contains(entry.first); });
}

found_files poll_folder(folder_view& view, const std::string& folder, watch_clock::time_point now) {
    found_files found;
    std::vector<std::string> names;
    // A failed listing returns before the stamps are touched, so waits already running are kept.
    if (!line_names(folder, names, found)) return found;
    take_stamps(view, folder, names, now);
    for (const std::string& name : names) {
        const auto at = view.files.find(name);
        if (at == view.files.end()) continue;
        seen_file& seen = at->second;
        const std::string path = platform::path_in_folder(folder, name);
        if (!seen.looked_at) {
            const found_files one = find_named_files({path});
            seen.looked_at = true;
            seen.seg2 = !one.seg2.empty();
            if (!one.left_out.empty()) seen.left_out = one.left_out.front();
        }
        if (seen.seg2)
            found.seg2.push_back({path, name});
        else if (!seen.left_out.name.empty())
            found.left_out.push_back(seen.left_out);
    }
    return found;
}

bool settled(const seen_file& file, watch_clock::time_point now, watch_clock::duration settle) {
    // With a settle of 5 s, a stamp first seen at 100 s is settled from the poll at 105 s on.
    return now - file.since >= settle;
}

bool read_whole_file(const std::string& path, std::uint64_t size,
                     std::vector<unsigned char>& bytes) {
    const platform::opened_file opened = platform::open_regular_file(path);
    if (opened.descriptor < 0) return false;
    // Compared with the size of the opened file, so one that grew since its stamp is refused
    // before any bytes are read.
    bool read = opened.size == size;
    if (read) {
        bytes.resize(size);
        read = size == 0 || platform::read_at(opened.descriptor, bytes.data(), size, 0);
    }
    platform::close_file(opened.descriptor);
    return read;
}

}  // namespace trimbora::line
