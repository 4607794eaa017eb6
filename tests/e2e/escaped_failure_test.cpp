// What escapes the converter's run, a failure thrown deep in it, ends it through the guard around
// its main: memory that ran out gets the two memory lines, any other failure one line naming it,
// each with status -1 (255); a run with no such failure says nothing of one. The failure is thrown
// by the first large allocation of the run (reading the dictionary), by a preloaded operator new.
#include <gtest/gtest.h>

#include <string>

#include "support/seg2_writer.h"
#include "support/test_files.h"

namespace trimbora::testing {
namespace {

TEST(EscapedFailure, EndsTheConversionWithItsLinesAndStatus255) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's own operator new must pair with its delete";
#endif
    struct {
        const char* thrown;  // "" for none
        int status;
        std::string output;
    } cases[] = {
        {"bad_alloc", 255, "Unable to allocate necessary memory.\nFree up memory and try again.\n"},
        {"runtime_error", 255, "Unexpected failure: no clock. Can not continue\n"},
        {"int", 255, "Unexpected failure: an unknown exception. Can not continue\n"},
        {"", 0, ""},
    };
    temp_dir dir;
    seg2_file file;
    file.traces.push_back(int16_trace({1, 2, 3}));
    write_bytes(dir / "1001.dat", build_seg2(file));
    // Read into one text that grows past 1 MiB: rows of a keyword the file has no string of.
    std::string rows;
    while (rows.size() < (std::size_t{2} << 20))
        rows += "UNUSED_KEYWORD 1 1\n";
    write_text(dir / "segykeyw.ord", rows);
    for (const auto& c : cases) {
        run_options options;
        options.preload = NEW_THROWS_LIBRARY;
        options.environment = {{"TRIMBORA_NEW_THROWS_AT", std::to_string(1 << 20)},
                               {"TRIMBORA_NEW_THROWS", c.thrown}};
        const run_result r = run_trimbora(dir.path, {"1001", "1"}, options);
        EXPECT_EQ(r.status, c.status) << c.thrown;
        EXPECT_EQ(r.output, c.output) << c.thrown;
        EXPECT_EQ(r.errors, "") << c.thrown;
    }
}

}  // namespace
}  // namespace trimbora::testing
