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

}  // namespace trimbora::keywords
