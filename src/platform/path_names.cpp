/*
 * Cuts a path at own_name_start; "a/" gives an empty name.
 */
#include "platform/path_names.h"

namespace trimbora::platform {

std::string own_name(const std::string& path) {
    return path.substr(own_name_start(path));
}

}  // namespace trimbora::platform
