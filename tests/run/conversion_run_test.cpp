#include "run/conversion_run.h"

#include <gtest/gtest.h>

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

TEST(ConversionRun, AllocatesThreeZeroFilledBuffers) {
    work_buffers buffers;
    ASSERT_TRUE(allocate_work_buffers(buffers));
    for (std::size_t i = 0; i < 16384; ++i) {
        ASSERT_EQ(buffers.trace_pointer_table[i], 0u);
        ASSERT_EQ(buffers.sample_buffer[i], 0u);
    }
    for (std::size_t i = 0; i < 131072; ++i)
        ASSERT_EQ(buffers.raw_buffer[i], 0);
}

}  // namespace
}  // namespace trimbora::run
