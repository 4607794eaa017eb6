// Memory that runs out in the middle of a run, after the work buffers were had, ends it with the
// converter's two memory lines and status -1 (255), not with an abort.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/seg2_writer.h"
#include "support/test_files.h"

namespace trimbora::testing {
namespace {

TEST(OutOfMemoryRun, ADictionaryTooLargeForTheMemoryLeftGetsTheMemoryLinesAndStatus255) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer maps far more address space than the limit leaves";
#endif
#if defined(TRIMBORA_PROGRAMS_EMULATED)
    GTEST_SKIP() << "the emulator itself needs more address space than the limit leaves";
#endif
    temp_dir dir;
    seg2_file file;
    file.traces.push_back(int16_trace({1, 2, 3}));
    write_bytes(dir / "1001.dat", build_seg2(file));
    // 128 MiB of rows: their table, about as large as their text, needs more than the 96 MiB of
    // address space left to a program that has its libraries and work buffers mapped.
    std::string rows;
    const std::string row = std::string(90, 'X') + " 1 1\n";
    while (rows.size() < (std::size_t{128} << 20))
        rows += row;
    write_text(dir / "segykeyw.ord", rows);
    run_options options;
    options.address_space_limit = std::uint64_t{96} << 20;
    const run_result run = run_trimbora(dir.path, {"1001", "1"}, options);
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.output, "Unable to allocate necessary memory.\nFree up memory and try again.\n");
    EXPECT_EQ(run.errors, "");
}

}  // namespace
}  // namespace trimbora::testing
