#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The words code 2 (reel codes) and code 4 (trace kinds) know, and the code each stores.
namespace trimbora::keywords {

template <std::size_t N>
struct word_code {
    std::string_view words[N];
    std::int16_t codes[N];

    // The code of the first listed word equal to the token, byte for byte; -1 when none is.
    constexpr int find(std::string_view token) const {
        for (std::size_t i = 0; i < N; ++i)
            if (words[i] == token) return codes[i];
        return -1;
    }
};

inline constexpr word_code<8> reel_codes{{"AS_ACQUIRED", "CDP_GATHER", "CDP_STACK", "COMMON_OFFSET",
                                          "COMMON_RECEIVER", "COMMON_SOURCE", "METERS", "FEET"},
                                         {1, 2, 4, 3, 1, 1, 1, 2}};

inline constexpr word_code<5> trace_kinds{
    {"SEISMIC_DATA", "DEAD", "TEST_DATA", "UPHOLE", "RADAR_DATA"}, {1, 2, 3, 5, 1}};

}  // namespace trimbora::keywords
