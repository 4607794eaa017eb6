/*
 * Splits and joins paths at "/" alone and quotes arguments for a POSIX shell.
 */
#include "platform/path_names.h"

namespace trimbora::platform {

// A backslash is an ordinary character of a name here.
std::size_t own_name_start(const std::string& path) {
    return path.rfind('/') + 1;  // 0 without a "/"
}

std::string path_in_folder(const std::string& folder, const std::string& name) {
    // An empty folder adds no "/", which would make the name a path from the root.
    if (folder.empty() || own_name_start(folder) == folder.size()) return folder + name;
    return folder + "/" + name;
}

std::string shell_word(const std::string& argument) {
    if (!argument.empty() &&
        argument.find_first_of(" \t\n'\"$\\*?[#~;&|<>()`") == std::string::npos)
        return argument;
    // it's becomes 'it'\''s': the quotes close, an escaped quote follows, and they open again.
    std::string word = "'";
    for (char c : argument)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + '\'';
}

}  // namespace trimbora::platform
