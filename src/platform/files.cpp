// What platform/files.h does the same way on every system, over the calls each system's file
// (files_posix.cpp, files_windows.cpp) makes its own way.
#include "platform/files.h"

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

}  // namespace trimbora::platform
