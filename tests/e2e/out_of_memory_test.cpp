// Memory that runs out in the middle of a run, after the work buffers were had, ends it with the
// converter's two memory lines and status -1 (255), not with an abort; and every program, under
// any limit of its address space, ends normally or with its one memory line and status, never by
// a signal or with another status.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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

#if !defined(_WIN32)

struct memory_row {
    const char* program;
    std::vector<std::string> arguments;
    // The memory line: the whole standard output for the converter, standard error for a
    // companion (whose standard output may hold what it printed before).
    std::string memory_line;
    int memory_status;
    int first_kib, last_kib, step_kib;  // the limits tried
};

// A gather big enough that drawing it takes memory in cairo: 48 traces of 2000 samples.
seg2_file large_gather() {
    seg2_file file;
    for (int t = 0; t < 48; ++t) {
        std::vector<std::int16_t> samples(2000);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>((static_cast<int>(i) * (t + 3)) % 2001 - 1000);
        file.traces.push_back(int16_trace(samples));
    }
    return file;
}

TEST(OutOfMemoryRun, EveryProgramEndsNormallyOrWithItsMemoryLineUnderEveryLimit) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer maps far more address space than the limits leave";
#endif
#if defined(TRIMBORA_PROGRAMS_EMULATED)
    GTEST_SKIP() << "the emulator itself needs more address space than the limits leave";
#endif
    temp_dir dir;
    write_text(dir / "segykeyw.ord", "* no rows\n");
    write_bytes(dir / "1001.dat", build_seg2(large_gather()));
    write_bytes(dir / "1002.dat", build_seg2(large_gather()));
    ASSERT_EQ(run_trimbora(dir.path, {"1001", "2"}).status, 0);
    const std::string converter_memory =
        "Unable to allocate necessary memory.\nFree up memory and try again.\n";
    std::vector<memory_row> rows = {
        // Finely where the heap is had at all: there even the exception for the memory
        // cannot be had.
        {TRIMBORA_BINARY, {"1001", "2"}, converter_memory, 255, 4 << 10, 12 << 10, 64},
        {TRIMBORA_BINARY, {"1001", "2"}, converter_memory, 255, 12 << 10, 24 << 10, 1 << 10},
        {TRIMBORA_STRINGS_BINARY,
         {"1001", "2"},
         "trimbora-strings: out of memory\n",
         4,
         4 << 10,
         24 << 10,
         1 << 10},
        {TRIMBORA_STANDARD_BINARY,
         {"1001.sgy", "standard.sgy"},
         "trimbora-standard: out of memory\n",
         4,
         4 << 10,
         30 << 10,
         1 << 10},
        {TRIMBORA_SHOW_BINARY,
         {"1001.sgy"},
         "trimbora-show: out of memory\n",
         4,
         4 << 10,
         16 << 10,
         1 << 10},
    };
#if defined(TRIMBORA_LOOK_BINARY)
    rows.push_back({TRIMBORA_LOOK_BINARY,
                    {"1001.sgy", "-o", "pictures"},
                    "trimbora-look: out of memory\n",
                    6,
                    4 << 10,
                    72 << 10,
                    1 << 10});
#endif
    for (const memory_row& row : rows) {
        int normal_ends = 0;
        for (int kib = row.first_kib; kib <= row.last_kib; kib += row.step_kib) {
            run_options options;
            options.address_space_limit = std::uint64_t(kib) << 10;
            const run_result run = run_program(row.program, dir.path, row.arguments, options);
            const std::string where = std::string(row.program) + " under " + std::to_string(kib) +
                                      " KiB: " + run.output.substr(0, 200) + run.errors;
            // The system's loader, before the program's first instruction, is not the program.
            if (run.status == 127 &&
                (run.errors.find("error while loading shared libraries") != std::string::npos ||
                 run.errors.find("cannot allocate TLS data structures") != std::string::npos))
                continue;
            const bool converter = std::string(row.program) == TRIMBORA_BINARY;
            const std::string& said = converter ? run.output : run.errors;
            if (run.status == 0) {
                ++normal_ends;
                EXPECT_EQ(run.errors, "") << where;
            } else {
                EXPECT_EQ(run.signal_number, 0) << where;
                EXPECT_EQ(run.status, row.memory_status) << where;
                EXPECT_EQ(said, row.memory_line) << where;
            }
        }
        // The range reaches the memory a whole run needs.
        EXPECT_GT(normal_ends, 0) << row.program;
    }
}

#endif

}  // namespace
}  // namespace trimbora::testing
