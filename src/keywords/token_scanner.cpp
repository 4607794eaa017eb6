#include "keywords/token_scanner.h"

#include <algorithm>

namespace trimbora::keywords {

namespace {

// Every string is scanned token by token, so the scan is written out for each size of set the
// keyword functions use; the library's searches look each character of the text up in the set
// with a call of their own.
template <typename InSet>
bool next_token(token_scanner& scanner, InSet in_set, std::string_view& token) {
    const std::string_view text = scanner.text;
    std::size_t start = scanner.cursor;
    while (start < text.size() && in_set(text[start]))
        ++start;
    if (start >= text.size()) {
        scanner.cursor = text.size();
        return false;
    }
    std::size_t end = start;
    while (end < text.size() && !in_set(text[end]))
        ++end;
    token = text.substr(start, end - start);
    scanner.cursor = end == text.size() ? end : end + 1;
    return true;
}

}  // namespace

bool token_scanner::next(std::string_view delimiters, std::string_view& token) {
    switch (delimiters.size()) {
        case 1: {
            // One delimiter: skip it in line, then let the library find its next occurrence.
            const char d = delimiters[0];
            std::size_t start = cursor;
            while (start < text.size() && text[start] == d)
                ++start;
            if (start >= text.size()) {
                cursor = text.size();
                return false;
            }
            const std::size_t end = std::min(text.find(d, start), text.size());
            token = text.substr(start, end - start);
            cursor = end == text.size() ? end : end + 1;
            return true;
        }
        case 2: {
            const char d0 = delimiters[0];
            const char d1 = delimiters[1];
            return next_token(
                *this, [=](char c) { return c == d0 || c == d1; }, token);
        }
        default:
            return next_token(
                *this, [=](char c) { return delimiters.find(c) != std::string_view::npos; }, token);
    }
}

}  // namespace trimbora::keywords
