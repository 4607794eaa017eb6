/*
 * Runs the trimbora-standard program on small SEG-Y files built in memory and checks its exit
 * status, its messages and whether it leaves a copy. A table pairs input bytes and arguments with
 * the exact result expected, and one test walks that table. For each row the bytes go to in.sgy in
 * a new directory, the program runs there, and a successful copy is opened again to check its byte
 * order.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "segy/byte_numbers.h"
#include "segy/segy_reader.h"
#include "support/segy_builder.h"
#include "support/test_files.h"

namespace trimbora::standard {
namespace {

using testing::temp_dir;

struct program_result {
    int status = -1;
    std::string out, err;
};

// `args` separated by single spaces.
program_result run_standard(const temp_dir& dir, const std::string& args) {
    // Splitting at whitespace means no argument can itself hold a space, which the names and
    // options in the table respect.
    std::vector<std::string> words;
    std::istringstream split(args);
    for (std::string word; split >> word;)
        words.push_back(word);
    const testing::run_result run = testing::run_program(TRIMBORA_STANDARD_BINARY, dir.path, words);
    return {run.status, run.output, run.errors};
}

struct run_case {
    const char* name;
    std::vector<unsigned char> input;
    std::string args;
    // 0 when a copy is made, 1 when the input cannot be used, 2 when the arguments are at fault.
    int status;
    std::string err;
};

std::vector<run_case> run_cases() {
    auto valid = testing::start_segy(platform::byte_order::little, segy::ibm_format_code, 2);
    // As IBM floats these two words are 1.0 and -118.625.
    testing::add_trace(valid, {0x41100000, 0xC276A000});
    // Taken while valid holds one trace, so the next trace begins at 3600 + 240 + 2 * 4 = 3848,
    // the offset the message names.
    auto samples_cut = valid.bytes;
    testing::add_trace(valid, {1, 2});
    // Adds a zeroed 240-byte header and room for one 4-byte sample, giving 3848 + 244 = 4092
    // bytes.
    samples_cut.resize(samples_cut.size() + 240 + 4);
    samples_cut[samples_cut.size() - 240 - 4 + 114] = 9;  // 9 samples, 1 present
    // Taken after the second trace was added, so the 17 stray bytes start trace 3 at 3848 + 248 =
    // 4096.
    auto header_cut = valid.bytes;
    header_cut.resize(header_cut.size() + 17);
    auto big = testing::start_segy(platform::byte_order::big, segy::ibm_format_code, 2);
    auto ieee = testing::start_segy(platform::byte_order::little, segy::ieee_format_code, 2);
    auto format_8 = testing::start_segy(platform::byte_order::little, 8, 2);
    const std::string p = "trimbora-standard: ";
    return {
        {"copies", valid.bytes, "in.sgy out.sgy", 0, ""},
        {"copies with options", valid.bytes, "--ieee --ascii in.sgy out.sgy", 0, ""},
        {"too short", std::vector<unsigned char>(100, 0), "in.sgy out.sgy", 1,
         p + "in.sgy: 100 bytes, too short for a SEG-Y reel header (3600 bytes)\n"},
        {"format code", format_8.bytes, "in.sgy out.sgy", 1,
         p + "in.sgy: sample format code (bytes 3225-3226: 08 00) is neither 1 (IBM) nor 5 "
             "(IEEE) in either byte order: not SEG-Y\n"},
        {"IEEE input", ieee.bytes, "in.sgy out.sgy", 1,
         p + "in.sgy: sample format code 5 (IEEE), not 1 (IBM): not a SEG-Y file as trimbora "
             "writes it\n"},
        {"big-endian", big.bytes, "in.sgy out.sgy", 1,
         p + "in.sgy: already big-endian (standard) SEG-Y; no copy made\n"},
        {"samples past the end", samples_cut, "in.sgy out.sgy", 1,
         p + "in.sgy: trace 2 at byte offset 3848: its 9 samples run past the end of the file "
             "(4092 bytes)\n"},
        {"header cut short", header_cut, "in.sgy out.sgy", 1,
         p + "in.sgy: trace 3 at byte offset 4096: the file ends inside its 240-byte header (17 "
             "bytes left)\n"},
        {"same file", valid.bytes, "in.sgy ./in.sgy", 2,
         p + "in.sgy and ./in.sgy are the same file; the input is never overwritten\n"},
        {"missing input",
         {},
         "none.sgy out.sgy",
         1,
         p + "cannot open none.sgy: No such file or directory\n"},
        {"one name", valid.bytes, "in.sgy", 2,
         p + "missing IN.sgy and OUT.sgy\nusage: trimbora-standard [--ascii] [--ieee] [--rev2] "
             "IN.sgy "
             "OUT.sgy\n"},
        {"unknown option", valid.bytes, "--swap in.sgy out.sgy", 2,
         p + "unknown option --swap\nusage: trimbora-standard [--ascii] [--ieee] [--rev2] IN.sgy "
             "OUT.sgy\n"},
    };
}

TEST(StandardRun, SaysWhyOnStandardErrorWithItsStatus) {
    for (const run_case& c : run_cases()) {
        // A new directory for each case keeps one case's out.sgy from answering the existence
        // check of the next.
        temp_dir dir;
        testing::write_file(dir / "in.sgy", c.input);
        const program_result r = run_standard(dir, c.args);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        // The output must exist exactly when the run succeeds, so a refused input may leave no
        // partial file.
        EXPECT_EQ(std::filesystem::exists(dir / "out.sgy"), c.status == 0) << c.name;
        if (c.status == 0) {
            segy::segy_reader copy;
            segy::open_segy(copy, (dir / "out.sgy").string());
            // The inputs that succeed are little-endian, so a plain byte-for-byte copy would fail
            // here.
            EXPECT_EQ(copy.order, platform::byte_order::big) << c.name;
        }
    }
}

}  // namespace
}  // namespace trimbora::standard
