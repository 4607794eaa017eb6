#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace trimbora::keywords {

inline constexpr int max_parameters = 10;

// One dictionary line: a SEG-2 keyword prefix, what to do with a matching string, and where.
struct keyword_entry {
    std::string name;
    std::int16_t function_code = 0;
    std::int16_t index = 0;
    std::array<double, max_parameters> parameters{};
};

// The dictionary in file order; every row is applied to every string it matches.
struct keyword_table {
    std::vector<keyword_entry> entries;
};

}  // namespace trimbora::keywords
