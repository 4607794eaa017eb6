#include "platform/path_names.h"

namespace trimbora::platform {

// A backslash is an ordinary character of a name here.
std::size_t own_name_start(const std::string& path) {
    return path.rfind('/') + 1;  // 0 without a "/"
}

}  // namespace trimbora::platform
