/*
 * Splits paths at either separator or after a drive, joins them in the folder's own style, and
 * double-quotes arguments for cmd.exe.
 */
#include "platform/path_names.h"

namespace trimbora::platform {

std::size_t own_name_start(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    if (separator != std::string::npos) return separator + 1;
    // Reached only without a separator: "C:1001" gives 2, while "1:a" gives 0, as a drive is one
    // ASCII letter.
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return drive ? 2 : 0;
}

// The folder's own separator where it has one ("/tmp/o" stays with "/"), else Windows' "\".
std::string path_in_folder(const std::string& folder, const std::string& name) {
    if (folder.empty() || own_name_start(folder) == folder.size()) return folder + name;
    const std::size_t separator = folder.find_last_of("/\\");
    // The last separator decides: "a/b\c" joins with "\".
    const char joint = separator == std::string::npos ? '\\' : folder[separator];
    return folder + joint + name;
}

std::string shell_word(const std::string& argument) {
    // An empty argument is quoted too, so that it still stands as a word.
    if (!argument.empty() && argument.find_first_of(" \t\"&|<>^()%!") == std::string::npos)
        return argument;
    std::string word = "\"";
    for (char c : argument)
        word += c == '"' ? std::string("\\\"") : std::string(1, c);
    return word + '"';
}

}  // namespace trimbora::platform
