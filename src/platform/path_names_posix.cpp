#include "platform/path_names.h"

namespace trimbora::platform {

// A backslash is an ordinary character of a name here.
std::size_t own_name_start(const std::string& path) {
    return path.rfind('/') + 1;  // 0 without a "/"
}

std::string path_in_folder(const std::string& folder, const std::string& name) {
    if (folder.empty() || own_name_start(folder) == folder.size()) return folder + name;
    return folder + "/" + name;
}

}  // namespace trimbora::platform
