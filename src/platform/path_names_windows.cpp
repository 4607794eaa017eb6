/*
 * Finds where a path's last part starts, a separator counting before a drive: "C:\a.sgy" gives 3,
 * "C:a.sgy" 2, "a.sgy" 0.
 */
#include "platform/path_names.h"

namespace trimbora::platform {

std::size_t own_name_start(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    if (separator != std::string::npos) return separator + 1;
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return drive ? 2 : 0;
}

}  // namespace trimbora::platform
