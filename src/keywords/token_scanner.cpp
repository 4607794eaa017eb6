#include "keywords/token_scanner.h"

namespace trimbora::keywords {

bool token_scanner::next(std::string_view delimiters, std::string_view& token) {
    const std::size_t start = text.find_first_not_of(delimiters, cursor);
    if (start == std::string_view::npos) {
        cursor = text.size();
        return false;
    }
    const std::size_t end = text.find_first_of(delimiters, start);
    if (end == std::string_view::npos) {
        token = text.substr(start);
        cursor = text.size();
    } else {
        token = text.substr(start, end - start);
        cursor = end + 1;
    }
    return true;
}

}  // namespace trimbora::keywords
