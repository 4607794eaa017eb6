#pragma once

#include <cstdint>
#include <cstdlib>

#include "picture/gather.h"

namespace trimbora::testing {

// A record of `traces` traces of faint noise (amplitude `noise`, the same pseudo-random series
// every time), channels 1 up, `samples` samples `interval_us` apart, no delay. The noise takes
// 256 levels, so with a power of two for `noise` every sample is exact as an IBM float too.
inline look::record noise_record(std::size_t traces, std::size_t samples,
                                 std::uint16_t interval_us = 1000, float noise = 1.0f / 128,
                                 std::int32_t number = 1001) {
    look::record r{number, {}};
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < traces; ++i) {
        look::trace t;
        t.record = number;
        t.channel = static_cast<std::int32_t>(i + 1);
        t.source_point = 7;
        t.identification = 1;
        t.interval_us = interval_us;
        t.samples.resize(samples);
        for (float& v : t.samples) {
            state = state * 1664525u + 1013904223u;
            v = noise * static_cast<float>(static_cast<int>(state >> 24) - 128) / 128.0f;
        }
        r.traces.push_back(std::move(t));
    }
    return r;
}

// Five samples of amplitude `height` centred on sample `at` of trace `index`.
inline void add_spike(look::record& r, std::size_t index, std::size_t at, float height = 1) {
    for (std::size_t j = at - 2; j <= at + 2; ++j)
        r.traces[index].samples[j] = height;
}

}  // namespace trimbora::testing
