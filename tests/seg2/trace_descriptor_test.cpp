/*
 * Checks what the reader accepts, refuses and reports in a trace descriptor: its block id, sample
 * count, data format code, block size and place in the file. Fixtures are built in memory with a
 * chosen field overridden, then read whole, either for their samples or for the format error they
 * raise. Two tests call the reading steps one at a time instead, because they look at the input
 * position or the trace number between steps.
 */
#include "seg2/trace_descriptor.h"

#include <gtest/gtest.h>

#include <bit>

#include <string>
#include <vector>

#include "seg2/file_descriptor.h"
#include "seg2/seg2_reading.h"
#include "support/seg2_reader_buffers.h"

namespace trimbora::seg2 {
namespace {

using platform::byte_order;
using testing::build_seg2;
using testing::seg2_file;

const byte_order both_orders[] = {byte_order::little, byte_order::big};

// Takes the trace by value and moves it into the file, so a caller's own copy stays usable.
seg2_file one_trace(byte_order order, testing::seg2_trace trace) {
    seg2_file file;
    file.order = order;
    file.traces.push_back(std::move(trace));
    return file;
}

TEST(TraceDescriptor, TheBlockIdIsAcceptedInEitherByteOrderWhateverTheFilesOrder) {
    for (byte_order order : both_orders) {
        for (std::uint16_t id : {std::uint16_t{0x4422}, std::uint16_t{0x2244}}) {
            testing::seg2_trace trace = testing::int16_trace({7});
            // The field holds the two id bytes as they lie in the file, high byte first, and the
            // file's byte order does not swap them: 0x4422 is written as 44 22.
            trace.block_id_bytes = id;
            const read_file r = read_whole(one_trace(order, trace));
            ASSERT_EQ(r.traces.size(), 1u);
            // 7 is 1.75 times 2 squared, which is 0x40E00000 as an IEEE single.
            EXPECT_EQ(r.traces[0].samples, (std::vector<std::uint32_t>{0x40E00000}));
        }
    }
}

// The id is shown as its two bytes read least significant first, never sign-extended.
TEST(TraceDescriptor, AWrongBlockIdIsRefusedWithItsTwoBytesLeastSignificantFirst) {
    // For example, 0x3412 puts the bytes 34 12 in the file, which read least significant first
    // give 0x1234. Shown values with the top bit set, such as 0x8000 and 0xC284, would turn
    // negative in the 64-bit detail if they were sign-extended. 0x4423 differs from a valid id in
    // a single bit.
    const std::pair<std::uint16_t, std::int64_t> cases[] = {{0x0080, 0x8000}, {0x3412, 0x1234},
                                                            {0x0000, 0},      {0x4423, 0x2344},
                                                            {0xFFFF, 0xFFFF}, {0x84C2, 0xC284}};
    for (byte_order order : both_orders) {
        for (const auto& [bytes, shown] : cases) {
            testing::seg2_trace trace = testing::int16_trace({7});
            trace.block_id_bytes = bytes;
            const std::optional<format_error> r =
                read_expecting_fatal(build_seg2(one_trace(order, trace)));
            ASSERT_TRUE(r);
            EXPECT_EQ(r->fault, format_fault::bad_trace_block_id);
            EXPECT_EQ(r->detail, shown);
        }
    }
}

TEST(TraceDescriptor, UpTo65535SamplesAreAccepted) {
    for (byte_order order : both_orders) {
        // 65535 is the largest count accepted, and 0 is a valid trace without samples.
        for (std::uint32_t n : {0u, 1u, 16384u, 65535u}) {
            std::vector<std::int16_t> samples(n);
            // Odd positions get negative values. The conditional yields an unsigned value that the
            // cast wraps to 16 bits, so position 16381 holds -16381, 32768 holds -32768 and 65534
            // holds -2.
            for (std::uint32_t i = 0; i < n; ++i)
                samples[i] = static_cast<std::int16_t>(i % 2 ? -static_cast<int>(i % 32768) : i);
            const read_file r = read_whole(one_trace(order, testing::int16_trace(samples)));
            ASSERT_EQ(r.traces.size(), 1u);
            EXPECT_EQ(r.traces[0].trace.sample_count, n);
            // The fixed position 16381 exists only in the two longer traces; for 0 and 1 samples
            // just the count is checked.
            if (n >= 16384) {
                EXPECT_EQ(r.traces[0].samples[16381], 0xC67FF400u);  // -16381.0
                EXPECT_EQ(r.traces[0].samples[n - 1],
                          std::bit_cast<std::uint32_t>(static_cast<float>(samples[n - 1])));
            }
        }
    }
}

TEST(TraceDescriptor, MoreThan65535SamplesAreRefusedWithTheirCount) {
    for (byte_order order : both_orders) {
        // 65536 is the first count refused. The other two would be negative as signed 32-bit
        // numbers, so they show that the count is compared and reported unsigned.
        for (std::uint32_t n : {65536u, 0x80000000u, 0xFFFFFFFFu}) {
            testing::seg2_trace trace = testing::int16_trace({1});
            // Only the count field changes; the file still holds one sample. The refusal must
            // therefore come before any samples are read, or the file would appear cut short
            // instead.
            trace.sample_count = n;
            const std::optional<format_error> r =
                read_expecting_fatal(build_seg2(one_trace(order, trace)));
            ASSERT_TRUE(r) << n;
            EXPECT_EQ(r->fault, format_fault::too_many_samples) << n;
            EXPECT_EQ(r->detail, std::int64_t{n}) << n;
        }
    }
}

TEST(TraceDescriptor, AnUnusableDataFormatCodeEndsTheFileWithTheCode) {
    for (byte_order order : both_orders) {
        // 0 and 6 lie directly on either side of the codes 1 to 5 that SEG-2 defines.
        for (std::uint8_t code : {0, 6, 7, 255}) {
            seg2_file file;
            file.order = order;
            file.traces = {testing::int16_trace({1}), testing::int16_trace({2}),
                           testing::int16_trace({3})};
            // The bad code sits in the middle trace, so the one before it must be kept and the one
            // after it must not be reached. The code comes back as a result, not as an exception.
            file.traces[1].format = code;
            const read_file r = read_whole(file);
            EXPECT_EQ(r.unusable_data_format, std::optional<unsigned>(code));
            EXPECT_EQ(r.traces.size(), 1u);
        }
    }
}

TEST(TraceDescriptor, TheInputStandsAtTheTraceStringsAfterTheFixedPart) {
    for (byte_order order : both_orders) {
        testing::seg2_trace trace = testing::int32_trace({1});
        // Nine characters and a zero byte make the 10 bytes of text in the size worked out below;
        // the 2 before them is the entry's length, and the 2 after them the zero length that ends
        // the list.
        trace.strings = {"DELAY 0.5"};
        trace.data_block_size = 999;  // plays no part
        const auto bytes = build_seg2(one_trace(order, trace));
        opened_fixture fixture(bytes);
        // Room for the largest number of traces, because the descriptor read fills in the pointers
        // through a bare address.
        std::vector<std::uint32_t> pointers(max_traces);
        file_state state;
        // Must come first: it fills in the byte order and the pointers that the trace descriptor
        // read depends on.
        read_file_descriptor(fixture.in, state, pointers.data());
        trace_state read;
        ASSERT_TRUE(read_trace_descriptor(fixture.in, state, pointers[0], read));
        EXPECT_EQ(position(fixture.in), pointers[0] + 32u);
        EXPECT_EQ(read.data_block_size, 999u);
        EXPECT_EQ(read.descriptor_block_size, 48u);  // 32 + 2 + 10 + 2, rounded up to 4
        EXPECT_EQ(read_strings(fixture.in, state.byte_order_reversed),
                  (std::vector<std::string>{"DELAY 0.5"}));
    }
}

TEST(TraceDescriptor, TheDataBlockStartsAtPointerPlusXTakenUnsigned) {
    for (byte_order order : both_orders) {
        // 32768 and 65535 would be negative as signed 16-bit numbers and put the data before its
        // descriptor. 65535 also makes the data start at an offset of odd distance from the
        // pointer. 36 is the fixed 32 bytes, the zero length and two bytes of padding.
        for (std::uint16_t x : {std::uint16_t{36}, std::uint16_t{32768}, std::uint16_t{65535}}) {
            testing::seg2_trace trace = testing::int32_trace({-5, 70000});
            trace.descriptor_block_size = x;
            const read_file r = read_whole(one_trace(order, trace));
            ASSERT_EQ(r.traces.size(), 1u);
            EXPECT_EQ(r.traces[0].trace.descriptor_block_size, x);
            EXPECT_EQ(r.traces[0].samples, (std::vector<std::uint32_t>{0xC0A00000, 0x4788B800}));
            // Two 32-bit samples take the last 8 bytes.
            EXPECT_EQ(r.traces[0].position_after_samples, r.pointers[0] + x + 8u);
        }
    }
}

TEST(TraceDescriptor, ADescriptorOrPointerBeyondTheEndIsCutShort) {
    testing::seg2_layout layout;
    auto whole = build_seg2(one_trace(byte_order::little, testing::int16_trace({1, 2})), layout);
    // The cuts leave 0, 5, 10 and so on up to 30 of the fixed part's 32 bytes. At 0 the pointer
    // leads exactly to the end of the file, where a seek is still allowed, so it is the read that
    // fails.
    for (std::size_t cut = layout.traces[0].descriptor; cut < layout.traces[0].strings; cut += 5) {
        auto bytes = whole;
        bytes.resize(cut);
        EXPECT_THROW(read_whole(bytes), cut_short) << cut;
    }
    testing::seg2_trace far = testing::int16_trace({1});
    // This pointer lies far past the end of a file with one sample, so no descriptor can be read
    // there.
    far.pointer = 0x7FFFFFF0;
    EXPECT_THROW(read_whole(one_trace(byte_order::big, far)), cut_short);
}

TEST(TraceDescriptor, TheNextTraceNumberCountsFrom1AndFollowsEachDescriptorRead) {
    seg2_file file;
    file.traces = {testing::int16_trace({1}), testing::int16_trace({2})};
    testing::temp_dir dir;
    testing::write_bytes(dir / "1001.dat", build_seg2(file));
    // Declared before the reader, which works in this storage, so that it is destroyed after it.
    testing::seg2_reader_buffers buffers;
    seg2_reader reader = testing::make_reader(buffers);
    ASSERT_TRUE(open_seg2_file(reader, (dir / "1001.dat").string()));
    read_file_block(reader, [](std::string_view) {});
    EXPECT_EQ(next_trace_number(reader), 1);
    ASSERT_EQ(read_next_trace_descriptor(reader), trace_step::ready);
    // The number has moved on although this trace's strings and samples are still unread: it
    // follows the descriptor alone.
    EXPECT_EQ(next_trace_number(reader), 2);
    read_trace_strings(reader, [](std::string_view) {});
    read_trace_samples(reader, buffers.samples.data());
    ASSERT_EQ(read_next_trace_descriptor(reader), trace_step::ready);
    EXPECT_EQ(next_trace_number(reader), 3);
}

}  // namespace
}  // namespace trimbora::seg2
