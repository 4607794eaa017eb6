// A program started with standard input, output or error closed opens the null device there
// first: otherwise its output file takes the free descriptor and what it prints lands inside it
// (`trimbora 1001 3 >&-` would write its "No match found" lines into 1001.sgy).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/conversion_folder.h"
#include "support/seg2_writer.h"
#include "support/test_files.h"

namespace trimbora::testing {
namespace {

#if !defined(_WIN32)

seg2_file survey_with_strings() {
    seg2_file file;
    file.strings = {"ACQUISITION_DATE 03/01/2027", "CLIENT nobody"};
    // More lines than the console's buffer holds, and more samples than the output's: both are
    // written while the run goes on, not only at its end.
    for (int t = 0; t < 96; ++t) {
        seg2_trace trace =
            int16_trace(std::vector<std::int16_t>(1500, static_cast<std::int16_t>(t)));
        trace.strings = {"CHANNEL_NUMBER " + std::to_string(t + 1), "RECEIVER_LOCATION 12.5"};
        file.traces.push_back(trace);
    }
    return file;
}

TEST(ClosedStandardDescriptors, LeaveTheOutputAsANormalRunWritesIt) {
    temp_dir normal;
    write_text(normal / "segykeyw.ord", no_rows_dictionary);
    for (const char* name : {"1001.dat", "1002.dat", "1003.dat"})
        write_bytes(normal / name, build_seg2(survey_with_strings()));
    const run_result reference = run_trimbora(normal.path, {"1001", "3"});
    ASSERT_EQ(reference.status, 0);
    ASSERT_NE(reference.output.find("No match found"), std::string::npos);
    const std::vector<unsigned char> expected = read_bytes(normal / "1001.sgy");

    for (const char* closing : {"0<&-", "1>&-", "2>&-"}) {
        temp_dir dir;
        write_text(dir / "segykeyw.ord", no_rows_dictionary);
        for (const char* name : {"1001.dat", "1002.dat", "1003.dat"})
            write_bytes(dir / name, build_seg2(survey_with_strings()));
        // An old output, which the run replaces.
        write_bytes(dir / "1001.sgy", std::vector<unsigned char>(4000, 0x42));
        const run_result run =
            run_program("/bin/sh", dir.path,
                        {"-c", std::string("exec \"$0\" 1001 3 ") + closing, TRIMBORA_BINARY});
        EXPECT_EQ(run.status, 0) << closing;
        EXPECT_EQ(read_bytes(dir / "1001.sgy"), expected) << closing;
        EXPECT_EQ(names_in(dir.path), (std::vector<std::string>{"1001.dat", "1001.sgy", "1002.dat",
                                                                "1003.dat", "segykeyw.ord"}))
            << closing;
    }
}

#endif

}  // namespace
}  // namespace trimbora::testing
