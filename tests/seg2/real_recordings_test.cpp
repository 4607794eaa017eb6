// The two public recordings in ../shared/realdata, read where they lie (they are never copied
// into the project). Skipped only where that folder is absent.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "seg2/seg2_reading.h"

namespace trimbora::seg2 {
namespace {

// The folder is fixed at compile time by a macro the build must define. Both tests look for it
// when they run, so a build without the recordings still passes.
const std::filesystem::path realdata = TRIMBORA_REALDATA_DIR;

// The reference export, one value a line, decompressed by gzip into memory.
std::vector<double> read_reference(const std::filesystem::path& gz) {
    const std::string command = "gzip -dc '" + gz.string() + "'";
    // popen starts a shell, so it succeeds even when gzip is missing or the file cannot be read.
    // Such a failure shows only as a non-zero status from pclose, after the loop has collected few
    // lines or none.
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::vector<double> values;
    // fgets takes at most 255 characters at a time, so a longer line would be split and counted as
    // two values.
    char line[256];
    while (std::fgets(line, sizeof line, pipe))
        values.push_back(std::strtod(line, nullptr));
    if (pclose(pipe) != 0) throw std::runtime_error(command + " failed");
    return values;
}

TEST(RealRecordings, PackedSamplesEqualTheMakersExportCountForCount) {
    if (!std::filesystem::is_directory(realdata)) GTEST_SKIP() << "no " << realdata;
    const auto bytes = testing::read_bytes(realdata / "20180307_031245000.0.seg2");
    const read_file r = read_whole(bytes);
    ASSERT_EQ(r.traces.size(), 1u);
    ASSERT_EQ(r.traces[0].trace.data_format_code, 3);
    ASSERT_EQ(r.traces[0].samples.size(), 2048u);
    EXPECT_EQ(r.traces[0].position_after_samples, bytes.size());

    const std::vector<double> reference = read_reference(realdata / "20180307_031245000.0.DAT.gz");
    ASSERT_EQ(reference.size(), 2048u);
    int negative = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        // Samples are kept as the bit patterns of IEEE singles, so the cast recovers the number
        // without converting it.
        const float counts = std::bit_cast<float>(r.traces[0].samples[i]);
        negative += counts < 0;
        // The comparison is exact, without a tolerance. The count is therefore widened to double
        // before scaling, since a product in single precision would be rounded differently from
        // the parsed reference.
        ASSERT_EQ(static_cast<double>(counts) * 0.001199, reference[i]) << "sample " << i;
    }
    EXPECT_GT(negative, 1000);  // the one's complement rule is really exercised
}

TEST(RealRecordings, AFileStringListBehindALargePointerSubBlockIsRead) {
    if (!std::filesystem::is_directory(realdata)) GTEST_SKIP() << "no " << realdata;
    const auto bytes = testing::read_bytes(realdata / "20130107_103041000.CET.3c.cont.0.seg2");
    const read_file r = read_whole(bytes);
    // Three traces need only 12 bytes of pointers, but the block takes 1024. The file strings
    // therefore start at 32 + 1024 = 1056, not at 44.
    EXPECT_EQ(r.file.pointer_block_size, 1024);
    ASSERT_EQ(r.traces.size(), 3u);
    ASSERT_GE(r.strings.size(), 4u);
    EXPECT_EQ(r.strings[0], "ACQUISITION_DATE 07/JAN/2013");
    EXPECT_EQ(r.strings[1], "ACQUISITION_TIME 10:30:41");
    for (const read_trace& trace : r.traces) {
        EXPECT_EQ(trace.trace.sample_count, 2000u);
        EXPECT_EQ(trace.trace.data_format_code, 2);
        EXPECT_NE(
            std::find(trace.strings.begin(), trace.strings.end(), "SAMPLE_INTERVAL 0.00100000"),
            trace.strings.end());
    }
}

}  // namespace
}  // namespace trimbora::seg2
