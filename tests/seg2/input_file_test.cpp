// The buffered input at its boundaries: a file several times the buffer, read through a mixture
// of exact reads, views, seeks and skips, against the same bytes held in memory; by position and
// through the reading thread's ring, with chunks of the buffer's size and smaller.
#include "seg2/input_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <memory>
#include <string>

#include "platform/file_position.h"
#include "platform/read_ahead.h"
#include "support/seg2_writer.h"
#include "support/test_files.h"

namespace trimbora::seg2 {
namespace {

std::vector<unsigned char> patterned_bytes(std::size_t size) {
    std::vector<unsigned char> bytes(size);
    std::uint32_t x = 12345;
    for (unsigned char& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 16);
    }
    return bytes;
}

struct small_input {
    testing::temp_dir dir;
    std::vector<unsigned char> buffer;
    input_file in;
    small_input(const std::vector<unsigned char>& bytes, std::size_t capacity,
                platform::read_ahead* ahead = nullptr)
        : buffer(capacity), in(buffer.data(), capacity) {
        testing::write_bytes(dir / "f.dat", bytes);
        in.ahead = ahead;
        if (!open_input(in, (dir / "f.dat").string())) throw std::runtime_error("cannot open");
    }
};

// How a walk reads: by position, or ahead through a ring with chunks of `chunk_divisor`-th of the
// buffer; seeking anywhere, or only forward (as a SEG-2 file is read), so that the ring serves the
// whole file.
struct walk_case {
    std::size_t chunk_divisor;  // 0: no ring
    bool forward_only;
};

// A random walk through the file, each operation checked against what it should see.
void walk_through_file(std::size_t capacity, const walk_case& how) {
    const std::vector<unsigned char> bytes = patterned_bytes(7 * capacity + 13);
    std::unique_ptr<platform::read_ahead> ahead;
    if (how.chunk_divisor > 0)
        ahead = std::make_unique<platform::read_ahead>(capacity, capacity / how.chunk_divisor);
    small_input file(bytes, capacity, ahead.get());
    input_file& in = file.in;
    ASSERT_EQ(in.size, bytes.size());
    ASSERT_EQ(in.reading_ahead, ahead && platform::read_ahead_available());
    std::uint64_t at = 0;
    {
        std::uint32_t x = 99;
        auto next = [&](std::uint32_t range) {
            x = x * 1664525u + 1013904223u;
            return (x >> 8) % range;
        };
        for (int step = 0; step < 3000; ++step) {
            SCOPED_TRACE("capacity " + std::to_string(capacity) + ", step " + std::to_string(step) +
                         ", at " + std::to_string(at));
            const std::uint32_t left = static_cast<std::uint32_t>(bytes.size() - at);
            switch (next(4)) {
                case 0: {  // exact read, from a few bytes to more than the buffer holds
                    const std::uint32_t count = next(2 * static_cast<std::uint32_t>(capacity));
                    std::vector<unsigned char> got(count + 1);  // never null, even for 0
                    if (count > left) {
                        EXPECT_THROW(read_exact(in, got.data(), count), cut_short);
                        seek(in, at);  // a failed read leaves no promise about the position
                        break;
                    }
                    read_exact(in, got.data(), count);
                    ASSERT_EQ(0, std::memcmp(got.data(), bytes.data() + at, count));
                    at += count;
                    break;
                }
                case 1: {  // view of up to the whole buffer
                    const std::uint32_t count = next(static_cast<std::uint32_t>(capacity) + 1);
                    if (count > left) {
                        EXPECT_THROW(read_view(in, count), cut_short);
                        seek(in, at);
                        break;
                    }
                    const unsigned char* view = read_view(in, count);
                    ASSERT_EQ(0, std::memcmp(view, bytes.data() + at, count));
                    at += count;
                    break;
                }
                case 2: {  // seek anywhere (or ahead), the end itself included
                    std::uint64_t to = next(static_cast<std::uint32_t>(bytes.size()) + 1);
                    if (how.forward_only) to = to > at ? at + (to - at) / 8 : at;
                    seek(in, to);
                    at = to;
                    break;
                }
                default: {  // skip forward, sometimes past the end
                    const std::uint32_t count = next(static_cast<std::uint32_t>(capacity));
                    if (count > left) {
                        EXPECT_THROW(skip(in, count), cut_short);
                        break;
                    }
                    skip(in, count);
                    at += count;
                    break;
                }
            }
            ASSERT_EQ(position(in), at);
        }
    }
    // The rest of the file in one read, through the ring where it still serves; then back to
    // the start, by position.
    std::vector<unsigned char> all(bytes.size());
    ASSERT_EQ(read_available(in, all.data(), all.size()), bytes.size() - at);
    EXPECT_EQ(0, std::memcmp(all.data(), bytes.data() + at, bytes.size() - at));
    seek(in, 0);
    EXPECT_FALSE(in.reading_ahead);
    ASSERT_EQ(read_available(in, all.data(), all.size()), all.size());
    EXPECT_EQ(all, bytes);
}

TEST(InputFile, MixedReadsViewsAndSeeksDeliverTheFilesBytes) {
    const walk_case cases[] = {{0, false}, {0, true}, {1, false}, {1, true}, {2, true}, {3, true}};
    for (const walk_case& how : cases) {
        for (const std::size_t capacity : {std::size_t{64}, std::size_t{256}, std::size_t{1000}}) {
            SCOPED_TRACE("chunks of 1/" + std::to_string(how.chunk_divisor) +
                         (how.forward_only ? ", forward" : ""));
            walk_through_file(capacity, how);
        }
    }
}

// The ring to the end of a file read whole, and one cut short where the views and reads ask for
// more than it holds; the next file through the same ring after both.
TEST(InputFile, ReadAheadServesFileAfterFileAndMeetsTheirEnds) {
    if (!platform::read_ahead_available()) GTEST_SKIP() << "no reading thread on this system";
    constexpr std::size_t capacity = 256;
    platform::read_ahead ahead(capacity, capacity / 2);
    const std::vector<unsigned char> bytes = patterned_bytes(10 * capacity + 5);
    small_input file(bytes, capacity, &ahead);
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(open_input(file.in, (file.dir / "f.dat").string()));
        ASSERT_TRUE(file.in.reading_ahead);
        std::uint64_t at = 0;
        while (at + 100 <= bytes.size()) {
            const unsigned char* view = read_view(file.in, 100);
            ASSERT_EQ(0, std::memcmp(view, bytes.data() + at, 100));
            at += 100;
        }
        EXPECT_THROW(read_view(file.in, 100), cut_short);
        seek(file.in, at);
        unsigned char rest[100] = {};
        EXPECT_EQ(read_available(file.in, rest, sizeof rest), bytes.size() - at);
        EXPECT_EQ(0, std::memcmp(rest, bytes.data() + at, bytes.size() - at));
    }
    // Closed halfway: the thread leaves the file, and the next one is read from its start.
    ASSERT_TRUE(open_input(file.in, (file.dir / "f.dat").string()));
    read_view(file.in, 200);
    close_input(file.in);
    EXPECT_FALSE(file.in.reading_ahead);
    ASSERT_TRUE(open_input(file.in, (file.dir / "f.dat").string()));
    std::vector<unsigned char> all(bytes.size());
    ASSERT_EQ(read_available(file.in, all.data(), all.size()), all.size());
    EXPECT_EQ(all, bytes);
}

TEST(InputFile, ReadAvailableGivesWhatIsLeftAtTheEnd) {
    const std::vector<unsigned char> bytes = patterned_bytes(1000);
    small_input file(bytes, 128);
    seek(file.in, 900);
    std::vector<unsigned char> got(300);
    EXPECT_EQ(read_available(file.in, got.data(), got.size()), 100u);
    EXPECT_EQ(0, std::memcmp(got.data(), bytes.data() + 900, 100));
    EXPECT_THROW(seek(file.in, 1001), cut_short);
}

// Offsets past 4 GiB, in a sparse file that takes no space: the size and positions are 64-bit
// whatever `long` is on the host.
TEST(InputFile, SizeAndSeeksReachPastFourGibibytes) {
    testing::temp_dir dir;
    const std::string name = (dir / "big.dat").string();
    constexpr std::uint64_t far = (std::uint64_t{5} << 30) + 7;  // 5 GiB and 7 bytes
    const unsigned char marks[] = {0x3A, 0x55, 0xA5};
    {
        std::FILE* f = std::fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(platform::seek_file(f, static_cast<std::int64_t>(far), SEEK_SET));
        ASSERT_EQ(platform::tell_file(f), static_cast<std::int64_t>(far));
        ASSERT_EQ(std::fwrite(marks, 1, sizeof marks, f), sizeof marks);
        ASSERT_EQ(std::fclose(f), 0);
    }
    std::vector<unsigned char> buffer(256);
    input_file in(buffer.data(), buffer.size());
    ASSERT_TRUE(open_input(in, name));
    EXPECT_EQ(in.size, far + sizeof marks);
    seek(in, far + 1);
    unsigned char got[2] = {};
    read_exact(in, got, 2);
    EXPECT_EQ(got[0], 0x55);
    EXPECT_EQ(got[1], 0xA5);
    EXPECT_EQ(position(in), far + 3);
    EXPECT_THROW(seek(in, far + 4), cut_short);
}

}  // namespace
}  // namespace trimbora::seg2
