#include "run/conversion_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#include <malloc.h>
#endif

#include "seg2/decode_samples.h"
#include "seg2/input_file.h"
#include "seg2/seg2_file.h"
#include "segy/ibm_float.h"
#include "support/seg2_writer.h"
#include "support/segy_file.h"
#include "support/test_files.h"

namespace trimbora::run {
namespace {

TEST(ConversionRun, BuffersThatCouldNotBeAllocatedAreReportedBeforeAnythingElse) {
    // Even before the argument count: a wrong count still gets the memory lines and -1.
    const char* const argv[] = {"trimbora"};
    testing::captured_console console;
    EXPECT_EQ(run_conversion(1, argv, nullptr, console.stream), -1);
    EXPECT_EQ(console.text(),
              "Unable to allocate necessary memory.\nFree up memory and try again.\n");
}

// Memory the process used and gave back is handed out again as it was left: only an allocation
// that fills its block reads as zeros there. The heap is made to keep such memory first (glibc:
// no block from its own mapping, nothing given back to the system), so that the buffers come
// from it; fresh pages from the system would read as zeros whatever the allocation. (A
// sanitizer's allocator ignores these settings, and fills what it hands out without zeros.)
TEST(ConversionRun, TheWorkBuffersAreZeroFilledToTheirLastByteEvenFromUsedMemory) {
    const std::size_t buffer_bytes = 4 * seg2::max_traces + 4 * std::size_t{seg2::max_samples} +
                                     seg2::raw_buffer_size + seg2::input_buffer_size;
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    ASSERT_EQ(mallopt(M_MMAP_MAX, 0), 1);
    ASSERT_EQ(mallopt(M_TRIM_THRESHOLD, 1 << 30), 1);
#endif
    {
        std::vector<unsigned char*> used;
        for (int i = 0; i < 8; ++i) {
            used.push_back(static_cast<unsigned char*>(std::malloc(buffer_bytes)));
            ASSERT_NE(used.back(), nullptr);
            std::memset(used.back(), 0xA5, buffer_bytes);
        }
        for (unsigned char* block : used)
            std::free(block);
    }
    work_buffers buffers;
    ASSERT_TRUE(allocate_work_buffers(buffers));
    const auto zero = [](auto value) { return value == 0; };
    const std::uint32_t* pointers = buffers.walk.trace_pointers.get();
    const std::uint32_t* samples = buffers.walk.samples.get();
    const unsigned char* raw = buffers.walk.raw.get();
    EXPECT_TRUE(std::all_of(pointers, pointers + seg2::max_traces, zero));
    EXPECT_TRUE(std::all_of(samples, samples + seg2::max_samples, zero));
    EXPECT_TRUE(std::all_of(raw, raw + seg2::raw_buffer_size, zero));
}

// A trace of `format` whose samples are `values` (1 to 30000, so that every format holds them
// exactly; the packed format with shift 0).
testing::seg2_trace trace_of(std::uint8_t format, const std::vector<int>& values) {
    switch (format) {
        case 1:
            return testing::int16_trace(std::vector<std::int16_t>(values.begin(), values.end()));
        case 2:
            return testing::int32_trace(std::vector<std::int32_t>(values.begin(), values.end()));
        case 3: {
            std::vector<testing::packed_group> groups;
            for (std::size_t i = 0; i < values.size(); i += 4) {
                testing::packed_group group{0, {}};
                for (std::size_t k = i; k < std::min(i + 4, values.size()); ++k)
                    group.mantissas.push_back(static_cast<std::uint16_t>(values[k]));
                groups.push_back(group);
            }
            return testing::packed20_trace(groups);
        }
        case 4:
            return testing::float32_trace(std::vector<float>(values.begin(), values.end()));
        default:
            return testing::float64_trace(std::vector<double>(values.begin(), values.end()));
    }
}

std::vector<int> counting(std::size_t count, int first) {
    std::vector<int> values;
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(1 + (first + static_cast<int>(i)) % 30000);
    return values;
}

// Short traces after long ones, in every format and byte order: the long ones fill the output
// buffer past a flush and, written big-endian or longer than the input buffer, pass through the
// raw buffer. Each short trace holds its own samples and nothing of the long ones before it.
TEST(ConversionRun, NoSampleOfAnEarlierLongerTraceReachesTheOutput) {
    for (const std::uint8_t format : {1, 2, 3, 4, 5}) {
        for (const auto order : {platform::byte_order::little, platform::byte_order::big}) {
            SCOPED_TRACE("format " + std::to_string(format) +
                         (order == platform::byte_order::big ? ", big-endian" : ", little-endian"));
            testing::temp_dir dir;
            testing::write_text(dir / "segykeyw.ord", "* none\n");
            std::vector<std::vector<int>> expected;
            const std::vector<std::vector<std::size_t>> files = {
                {seg2::max_samples, 65000, 64000, 65535, 60001, 7, 1, 13}, {40000, 5}};
            for (std::size_t f = 0; f < files.size(); ++f) {
                testing::seg2_file file;
                file.order = order;
                for (const std::size_t count : files[f]) {
                    expected.push_back(counting(count, static_cast<int>(expected.size()) * 977));
                    file.traces.push_back(trace_of(format, expected.back()));
                }
                testing::write_bytes(dir / (std::to_string(1001 + f) + ".dat"),
                                     testing::build_seg2(file));
            }
            const testing::run_result run = testing::run_trimbora(dir.path, {"1001", "2"});
            ASSERT_EQ(run.status, 0) << run.output;
            const testing::segy_file out = testing::read_segy_file(dir / "1001.sgy");
            ASSERT_EQ(out.traces.size(), expected.size());
            for (std::size_t t = 0; t < expected.size(); ++t) {
                std::vector<std::uint32_t> ibm;
                for (const int value : expected[t])
                    ibm.push_back(segy::ieee_to_ibm_bits(
                        std::bit_cast<std::uint32_t>(static_cast<float>(value))));
                ASSERT_EQ(out.traces[t].samples, ibm) << "trace " << t + 1;
            }
        }
    }
}

}  // namespace
}  // namespace trimbora::run
