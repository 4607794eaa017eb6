// The buffered input at its boundaries: a file several times the buffer, read through a mixture
// of exact reads, views, seeks and skips, against the same bytes held in memory.
#include "seg2/input_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/file_position.h"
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
    small_input(const std::vector<unsigned char>& bytes, std::size_t capacity)
        : buffer(capacity), in(buffer.data(), capacity) {
        testing::write_bytes(dir / "f.dat", bytes);
        if (!open_input(in, (dir / "f.dat").string())) throw std::runtime_error("cannot open");
    }
};

// One operation of a random walk through the file, with what it should see.
TEST(InputFile, MixedReadsViewsAndSeeksDeliverTheFilesBytes) {
    for (const std::size_t capacity : {std::size_t{64}, std::size_t{256}, std::size_t{1000}}) {
        const std::vector<unsigned char> bytes = patterned_bytes(7 * capacity + 13);
        small_input file(bytes, capacity);
        input_file& in = file.in;
        ASSERT_EQ(in.size, bytes.size());
        std::uint64_t at = 0;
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
                case 2: {  // seek anywhere, the end itself included
                    const std::uint64_t to = next(static_cast<std::uint32_t>(bytes.size()) + 1);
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
