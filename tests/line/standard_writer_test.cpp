// The line's output on a disk takes its blocks ahead of the writes, as the converter's does, and
// holds none beyond its end once committed. The file system is told by statfs here.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <sys/vfs.h>
#endif

#include <cstdint>
#include <filesystem>
#include <vector>

#include "line/standard_writer.h"
#include "platform/byte_order.h"
#include "segy/byte_numbers.h"
#include "support/test_files.h"

#if !defined(_WIN32)

namespace trimbora::line {
namespace {

constexpr long ext4_magic = 0xEF53;
constexpr std::uint32_t samples_per_trace = 4000;

std::int64_t allocated_bytes(int descriptor) {
    struct stat file {};
    EXPECT_EQ(::fstat(descriptor, &file), 0);
    return static_cast<std::int64_t>(file.st_blocks) * 512;
}

TEST(StandardWriter, TakesBlocksAheadOnADiskAndGivesBackWhatItDidNotFill) {
    for (const output_bytes bytes : {output_bytes::standard, output_bytes::little_endian}) {
        SCOPED_TRACE(bytes == output_bytes::standard ? "standard" : "little-endian");
        testing::temp_dir dir;
        struct statfs system {};
        ASSERT_EQ(::statfs(dir.path.c_str(), &system), 0);
        const bool on_ext4 = system.f_type == ext4_magic;

        writer_options how;
        how.bytes = bytes;
        standard_writer w(how);
        open_writer(w, (dir / "line.sgy").string());
        segy::reel_header reel;
        platform::store_le16(reel.bytes.data() + segy::byte::reel::samples_per_trace - 1,
                             samples_per_trace);
        write_reel(w, reel, standard_format::rev2_values{});
        const std::vector<std::uint32_t> samples(samples_per_trace, 0x3F800000u);
        // 2 MiB of traces: more than one buffer has gone to the file.
        const int traces = 130;
        for (int t = 0; t < traces; ++t)
            write_trace_record(w, segy::trace_header{}, samples.data(), samples_per_trace);
        if (on_ext4) {
            EXPECT_GE(allocated_bytes(w.file.descriptor), std::int64_t{64} << 20);
        }
        commit_writer(w);

        struct stat file {};
        ASSERT_EQ(::stat((dir / "line.sgy").c_str(), &file), 0);
        EXPECT_EQ(file.st_size, 3600 + traces * (240 + 4 * samples_per_trace));
        // Whole blocks, and perhaps one more of the file system's own.
        EXPECT_LE(file.st_blocks * 512, file.st_size + 2 * file.st_blksize);
    }
}

}  // namespace
}  // namespace trimbora::line

#endif
