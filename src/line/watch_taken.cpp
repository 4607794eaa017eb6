/*
 * Keeps a text list beside each output of the files taken into it, and reads such lists back.
 * begin_taken_list empties the list, add_taken_file then appends one line a call, and
 * read_taken_lists gathers the lists of a folder. taken_line and read_taken_line are the two
 * halves of the line format and have to change together. Nothing is held between calls: each opens
 * the list anew and closes it on return.
 */
#include "line/watch_taken.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <memory>

#include "line/line_files.h"
#include "platform/files.h"
#include "platform/path_names.h"

namespace trimbora::line {

namespace {

struct stream_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using stream = std::unique_ptr<std::FILE, stream_closer>;

constexpr std::string_view list_suffix = ".taken";

// Strictly longer than the ending: a file named just ".taken" does not match, as nothing would be
// left for the output's name.
bool ends_with(const std::string& name, std::string_view end) {
    return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string taken_list_path(const std::string& output) {
    const std::string stem =
        ends_with(output, ".sgy") ? output.substr(0, output.size() - 4) : output;
    return stem + std::string(list_suffix);
}

std::uint64_t content_sum(const unsigned char* bytes, std::size_t size) {
    std::uint64_t sum = 0xcbf29ce484222325;
    // The product wraps modulo 2^64, which unsigned arithmetic guarantees and the hash relies on.
    // With no bytes the starting value is returned.
    for (std::size_t i = 0; i < size; ++i)
        sum = (sum ^ bytes[i]) * 0x100000001b3;
    return sum;
}

std::string taken_line(const taken_file& file) {
    char numbers[160];
    // The longest text is five numbers of 20 characters, 16 hex digits and 6 spaces, 122 in all,
    // so 160 holds it with its terminator. The name has no bound and is joined outside the buffer.
    std::snprintf(numbers, sizeof numbers,
                  "%" PRIu64 " %" PRIu64 " %" PRId64 " %" PRIu64 " %" PRIu64 " %016" PRIx64 " ",
                  file.order, file.size, file.modified, file.traces, file.output_end, file.content);
    return numbers + file.name + "\n";
}

bool read_taken_line(const std::string& line, taken_file& file) {
    int used = 0;
    // %n is not counted in sscanf's result, so a full line gives 6. It stores where the name
    // begins, and the name is cut from there rather than scanned, so it may hold spaces. On false,
    // some fields may already be overwritten.
    if (std::sscanf(line.c_str(),
                    "%" SCNu64 " %" SCNu64 " %" SCNd64 " %" SCNu64 " %" SCNu64 " %" SCNx64 " %n",
                    &file.order, &file.size, &file.modified, &file.traces, &file.output_end,
                    &file.content, &used) != 6 ||
        used == 0)
        return false;
    file.name = line.substr(static_cast<std::size_t>(used));
    while (!file.name.empty() && (file.name.back() == '\n' || file.name.back() == '\r'))
        file.name.pop_back();
    return !file.name.empty();
}

std::vector<taken_list> read_taken_lists(const std::string& folder) {
    std::vector<taken_list> lists;
    std::vector<std::string> names;
    if (platform::folder_entries(folder.empty() ? "." : folder, names) != 0) return lists;
    std::sort(names.begin(), names.end(), natural_less);
    for (const std::string& name : names) {
        if (!ends_with(name, list_suffix)) continue;
        const std::string path = folder.empty() ? name : platform::path_in_folder(folder, name);
        const stream in(platform::open_stream(path, "r"));
        if (!in) continue;
        taken_list list;
        list.output = path.substr(0, path.size() - list_suffix.size()) + ".sgy";
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, in.get())) {
            taken_file file;
            if (read_taken_line(buffer, file)) list.files.push_back(std::move(file));
        }
        // A list without a readable line is dropped here, so the sort below can call front() on
        // each one left.
        if (!list.files.empty()) lists.push_back(std::move(list));
    }
    std::sort(lists.begin(), lists.end(), [](const taken_list& a, const taken_list& b) {
        return a.files.front().order < b.files.front().order;
    });
    return lists;
}

bool add_taken_file(const std::string& output, const taken_file& file) {
    const stream out(platform::open_stream(taken_list_path(output), "a"));
    if (!out) return false;
    const std::string line = taken_line(file);
    // Flushed here because stream_closer drops fclose's result: a write that fails only when the
    // buffer goes out is still reported.
    return std::fputs(line.c_str(), out.get()) >= 0 && std::fflush(out.get()) == 0;
}

bool begin_taken_list(const std::string& output) {
    const stream out(platform::open_stream(taken_list_path(output), "w"));
    return out && std::fflush(out.get()) == 0;
}

}  // namespace trimbora::line
