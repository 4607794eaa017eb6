#pragma once

#include <cstddef>
#include <string>

namespace trimbora::platform {

// Where a path's own file name begins: after the last "/" (on Windows also after the last "\"
// and after a drive, "C:1001"). 0 for a bare name. What comes before is the folder, kept as
// written.
std::size_t own_name_start(const std::string& path);

// The path's own file name: what follows its folder.
std::string own_name(const std::string& path);

// `name` inside `folder`: joined by "/" (on Windows by the folder's own last separator, "\" where
// it has none) unless the folder already ends in one (or is a bare drive, "C:").
std::string path_in_folder(const std::string& folder, const std::string& name);

// A path or other argument as this system's command shell takes it back when it is typed: as it
// is where it holds nothing the shell reads otherwise, else quoted (in single quotes for a POSIX
// shell; in double quotes for cmd.exe, where "\" is only the separator).
std::string shell_word(const std::string& argument);

}  // namespace trimbora::platform
