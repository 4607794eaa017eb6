// Every damaged file of the catalogue read by the SEG-2 reader, in either byte order, a trace's
// damage in the first and in the last trace: what the reader makes of it.
#include <gtest/gtest.h>

#include <string>

#include "seg2/format_error.h"
#include "seg2/input_file.h"
#include "seg2/seg2_reading.h"
#include "support/damaged_seg2.h"

namespace trimbora::seg2 {
namespace {

using testing::damage_effect;
using testing::damaged_seg2;

// The undamaged file that the damage is applied to. Its traces differ in samples and strings, so
// they can be told apart: trace 2 holds 2, -2, 4 and CHANNEL_NUMBER 2.
testing::seg2_file good_file(testing::byte_order order) {
    testing::seg2_file file;
    file.order = order;
    file.strings = {"NOTE one", "NOTE two"};
    for (int t = 1; t <= 3; ++t) {
        file.traces.push_back(testing::int32_trace({t, -t, 2 * t}));
        file.traces.back().strings = {"CHANNEL_NUMBER " + std::to_string(t)};
    }
    return file;
}

class DamagedFile : public ::testing::TestWithParam<damaged_seg2> {};

TEST_P(DamagedFile, IsReadAsItsDamageSays) {
    const damaged_seg2& damage = GetParam();
    for (const auto order : {platform::byte_order::little, platform::byte_order::big}) {
        // Damage outside the traces is tried once, with 1 as a mere placeholder. Damage inside one
        // is tried in trace 1, with no good trace before it, and in trace 3, after two good ones.
        for (const int trace : damage.in_trace() ? std::vector<int>{1, 3} : std::vector<int>{1}) {
            SCOPED_TRACE((order == platform::byte_order::big ? "big-endian, trace " : "trace ") +
                         std::to_string(trace));
            const auto bytes = testing::build_damaged(damage, good_file(order), trace);
            switch (damage.effect) {
                case damage_effect::cut_short:
                case damage_effect::impossible_length:
                    try {
                        read_whole(bytes);
                        ADD_FAILURE() << "read whole";
                    } catch (const cut_short& cut) {
                        // A file that simply ends early must name an offset at or beyond its own
                        // size, the point the reader still had to reach. An impossible length has
                        // no such point and is expected to give 0 instead.
                        if (damage.effect == damage_effect::impossible_length)
                            EXPECT_EQ(cut.needed_offset, 0u);
                        else
                            EXPECT_GE(cut.needed_offset, bytes.size());
                    }
                    break;
                case damage_effect::format_error:
                    try {
                        read_whole(bytes);
                        ADD_FAILURE() << "read whole";
                    } catch (const format_error& error) {
                        EXPECT_EQ(error.fault, damage.fault);
                    }
                    break;
                // An unknown data format is a result and not an exception: the reader stops at
                // that trace and keeps those before it. Damage in trace 3 leaves 2 traces, damage
                // in trace 1 leaves none.
                case damage_effect::unknown_data_format: {
                    const read_file r = read_whole(bytes);
                    EXPECT_TRUE(r.unusable_data_format.has_value());
                    EXPECT_EQ(r.traces.size(), static_cast<std::size_t>(trace - 1));
                    break;
                }
            }
        }
    }
}

// The catalogue's names become part of the test names, so they must be unique, not empty and made
// of ASCII letters and digits, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Catalogue, DamagedFile,
                         ::testing::ValuesIn(testing::damaged_seg2_catalogue()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trimbora::seg2
