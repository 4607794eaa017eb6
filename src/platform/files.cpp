// What platform/files.h does the same way on every system, over the calls each system's file
// (files_posix.cpp, files_windows.cpp) makes its own way.
#include "platform/files.h"

#include <filesystem>
#include <system_error>

namespace trimbora::platform {

bool read_at(int descriptor, void* data, std::size_t size, std::uint64_t offset) {
    auto* bytes = static_cast<unsigned char*>(data);
    std::size_t got = 0;
    while (got < size) {
        const std::int64_t n = read_some_at(descriptor, bytes + got, size - got, offset + got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool same_file(const std::string& a, const std::string& b) {
    file_id first;
    file_id second;
    return identify_file(a, first) && identify_file(b, second) && first == second;
}

namespace {

// Through char8_t, so that the name is read as UTF-8 and not in a code page.
std::filesystem::path utf8_path(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

}  // namespace

bool is_folder(const std::string& name) {
    std::error_code error;
    return std::filesystem::is_directory(utf8_path(name), error);
}

int folder_entries(const std::string& folder, std::vector<std::string>& names) {
    std::error_code error;
    std::filesystem::directory_iterator entry(utf8_path(folder), error);
    for (const std::filesystem::directory_iterator end; !error && entry != end;
         entry.increment(error)) {
        const std::u8string own = entry->path().filename().u8string();
        names.emplace_back(own.begin(), own.end());
    }
    return error ? error.default_error_condition().value() : 0;
}

int make_folders(const std::string& name) {
    std::error_code error;
    std::filesystem::create_directories(utf8_path(name), error);
    return error ? error.default_error_condition().value() : 0;
}

}  // namespace trimbora::platform
