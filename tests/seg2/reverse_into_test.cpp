// Fields read in the other byte order are reversed on the way in: a SEG-2 file's trace pointers
// and a SEG-Y file's samples. Byte-order twins, for counts that end inside and outside any wide
// step of the reversal, read to the same values, the ones written.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/byte_order.h"
#include "seg2/seg2_reading.h"
#include "support/segy_builder.h"
#include "support/segy_file.h"

namespace trimbora::platform {
namespace {

constexpr std::size_t counts[] = {0, 1, 2, 7, 8, 9, 16, 17, 33, 70};

TEST(ByteOrderTwins, ASeg2FilesTracePointersReadAsTheyWereWritten) {
    for (const std::size_t count : counts) {
        for (const auto order : {byte_order::little, byte_order::big}) {
            testing::seg2_file file;
            file.order = order;
            for (std::size_t i = 0; i < count; ++i)
                file.traces.push_back(testing::int16_trace({static_cast<std::int16_t>(i)}));
            testing::seg2_layout layout;
            const auto bytes = testing::build_seg2(file, layout);
            std::vector<std::uint32_t> written;
            for (const auto& trace : layout.traces)
                written.push_back(static_cast<std::uint32_t>(trace.descriptor));
            EXPECT_EQ(seg2::read_whole(bytes).pointers, written)
                << count << " traces, " << (order == byte_order::big ? "big" : "little");
        }
    }
}

TEST(ByteOrderTwins, ASegyFilesSamplesReadAsTheyWereWritten) {
    for (const std::size_t count : counts) {
        if (count == 0) continue;  // a trace holds one sample at least
        std::vector<std::uint32_t> words;
        for (std::size_t i = 0; i < count; ++i)
            words.push_back(0x3F800000u + static_cast<std::uint32_t>(i * 0x10203u));
        for (const auto order : {byte_order::little, byte_order::big}) {
            auto built = testing::start_segy(order, segy::ieee_format_code,
                                             static_cast<std::uint16_t>(count));
            testing::add_trace(built, words);
            testing::add_trace(built, words);
            testing::temp_dir dir;
            testing::write_file(dir / "in.sgy", built.bytes);
            const testing::segy_file read = testing::read_segy_file(dir / "in.sgy");
            ASSERT_EQ(read.traces.size(), 2u);
            for (const auto& trace : read.traces)
                EXPECT_EQ(trace.samples, words)
                    << count << " samples, " << (order == byte_order::big ? "big" : "little");
        }
    }
}

TEST(ReverseEachInto, ReversesTheBytesOfEachItem) {
    const unsigned char block[] = {1, 2, 3, 4, 5, 6, 7, 8};
    unsigned char got[8];
    reverse_each_into(got, block, 2, 4);
    EXPECT_EQ(std::vector<unsigned char>(got, got + 8),
              (std::vector<unsigned char>{4, 3, 2, 1, 8, 7, 6, 5}));
    reverse_each_into(got, block, 1, 8);
    EXPECT_EQ(std::vector<unsigned char>(got, got + 8),
              (std::vector<unsigned char>{8, 7, 6, 5, 4, 3, 2, 1}));
}

}  // namespace
}  // namespace trimbora::platform
