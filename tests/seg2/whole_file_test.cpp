// Whether a file a recorder may still be writing holds all it points to: no prefix of a SEG-2
// file passes but the whole file, in either byte order and in every data format's block sizes;
// the catalogue's files that the reader finds cut short never pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seg2/whole_file.h"
#include "support/damaged_seg2.h"
#include "support/seg2_writer.h"

namespace trimbora::seg2 {
namespace {

using testing::byte_order;

testing::seg2_file recorded(byte_order order) {
    testing::seg2_file file;
    file.order = order;
    file.strings = {"ACQUISITION_DATE 04/01/2027", "NOTE a shot"};
    file.traces.push_back(testing::int16_trace({1, -2, 3}));
    file.traces.push_back(testing::int32_trace({4, 5, -6, 7}));
    file.traces.push_back(testing::float32_trace({0.5f, -1.5f}));
    file.traces.push_back(testing::float64_trace({2.25}));
    // Five samples of code 3: a whole group of four and one more, an odd block.
    file.traces.push_back(testing::packed20_trace({{0, {1, 2, 3, 4}}, {0, {5}}}));
    for (std::size_t t = 0; t < file.traces.size(); ++t)
        file.traces[t].strings = {"CHANNEL_NUMBER " + std::to_string(t + 1)};
    return file;
}

TEST(BlocksInside, NoPrefixOfAFileButTheWholeOne) {
    for (const byte_order order : {byte_order::little, byte_order::big}) {
        SCOPED_TRACE(order == byte_order::big ? "big-endian" : "little-endian");
        const std::vector<unsigned char> bytes = testing::build_seg2(recorded(order));
        for (std::size_t size = 0; size < bytes.size(); ++size)
            EXPECT_FALSE(blocks_inside(bytes.data(), size)) << size << " of " << bytes.size();
        EXPECT_TRUE(blocks_inside(bytes.data(), bytes.size()));
        // A recorder that pads its file, or writes a block larger than its samples, is whole.
        std::vector<unsigned char> padded = bytes;
        padded.resize(bytes.size() + 100, 0);
        EXPECT_TRUE(blocks_inside(padded.data(), padded.size()));
    }
}

TEST(BlocksInside, ADescriptorPointingPastTheEndIsNotWhole) {
    struct damage {
        const char* what;
        void (*apply)(testing::seg2_file&);
    };
    const damage damages[] = {
        {"a data block size beyond the end",
         [](testing::seg2_file& f) { f.traces.back().data_block_size = 4096; }},
        {"more samples than the block holds",
         [](testing::seg2_file& f) { f.traces.back().sample_count = 1000; }},
        {"a pointer beyond the end",
         [](testing::seg2_file& f) { f.traces.back().pointer = 1 << 20; }},
        {"more traces than the pointer block holds",
         [](testing::seg2_file& f) { f.pointer_block_size = 4; }},
        {"a trace descriptor id that is not one",
         [](testing::seg2_file& f) { f.traces.back().block_id_bytes = 0x1234; }},
    };
    for (const damage& d : damages)
        for (const byte_order order : {byte_order::little, byte_order::big}) {
            testing::seg2_file file = recorded(order);
            d.apply(file);
            const std::vector<unsigned char> bytes = testing::build_seg2(file);
            EXPECT_FALSE(blocks_inside(bytes.data(), bytes.size()))
                << d.what << (order == byte_order::big ? ", big-endian" : "");
        }
}

TEST(BlocksInside, FilesTheReaderFindsCutShortAreNotWhole) {
    int cut_short = 0;
    for (const testing::damaged_seg2& damage : testing::damaged_seg2_catalogue()) {
        if (damage.effect != testing::damage_effect::cut_short) continue;
        ++cut_short;
        for (const byte_order order : {byte_order::little, byte_order::big}) {
            const auto bytes = testing::build_damaged(damage, recorded(order), 5);
            EXPECT_FALSE(blocks_inside(bytes.data(), bytes.size()))
                << damage.name << (order == byte_order::big ? ", big-endian" : "");
        }
    }
    EXPECT_GT(cut_short, 3);
}

}  // namespace
}  // namespace trimbora::seg2
