#pragma once

#include <cstddef>
#include <string>

namespace trimbora::platform {

// Where a path's own file name begins: after the last "/" (on Windows also after the last "\"
// and after a drive, "C:1001"). 0 for a bare name. What comes before is the folder, kept as
// written.
std::size_t own_name_start(const std::string& path);

}  // namespace trimbora::platform
