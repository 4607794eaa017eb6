#pragma once

#include <string_view>

namespace trimbora::keywords {

// Delimiter sets of the keyword functions.
inline constexpr std::string_view spaces = " ";
inline constexpr std::string_view spaces_and_colons = " :";
inline constexpr std::string_view slashes = "/";

// Left-to-right tokenizer in which every step names its own delimiter set: a step skips only the
// characters of its set, takes the token up to the next one, and moves past that one delimiter.
struct token_scanner {
    std::string_view text;
    std::size_t cursor = 0;

    // False, with the cursor at the end, when only delimiters of the set remain.
    bool next(std::string_view delimiters, std::string_view& token);
};

namespace detail {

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

}  // namespace detail

// Every string is scanned token by token, a few characters each, so the scan is in line and
// written out for each size of set the keyword functions use; the library's searches cost a call
// each, and look every character up in the set with a call of their own.
inline bool token_scanner::next(std::string_view delimiters, std::string_view& token) {
    switch (delimiters.size()) {
        case 1: {
            const char d = delimiters[0];
            return detail::next_token(
                *this, [=](char c) { return c == d; }, token);
        }
        case 2: {
            const char d0 = delimiters[0];
            const char d1 = delimiters[1];
            return detail::next_token(
                *this, [=](char c) { return c == d0 || c == d1; }, token);
        }
        default:
            return detail::next_token(
                *this, [=](char c) { return delimiters.find(c) != std::string_view::npos; }, token);
    }
}

}  // namespace trimbora::keywords
