#pragma once

#include <string>

namespace trimbora::keywords {

// Why a dictionary cannot be used. Thrown by the loaders.
enum class dictionary_fault {
    missing,              // the file cannot be opened
    utf16,                // the file is UTF-16 text (it begins FF FE or FE FF)
    too_many_parameters,  // `keyword`'s line holds more than `allowed` parameters
};

struct dictionary_error {
    dictionary_fault fault;
    std::string keyword;
    int allowed = 0;
    std::string path;      // missing: the full path looked for; too_many_parameters: the name read
    int error_number = 0;  // missing: why it cannot be opened (EISDIR for a folder)
    bool not_regular = false;  // missing: it is a FIFO, a device or a socket, never read
};

}  // namespace trimbora::keywords
