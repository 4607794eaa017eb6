// The companions run whole, under faults caused at an exact point of their run: a file cut
// while it is read, damaged files, signals, a file-size limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "segy/byte_numbers.h"
#include "segy/segy_reader.h"
#include "support/segy_builder.h"
#include "support/test_files.h"

namespace trimbora::testing {
namespace {

namespace fs = std::filesystem;

// Traces of the largest sample count (each about a quarter of the reader's buffer), so that a
// file is read in several preads.
std::vector<unsigned char> long_traces(std::size_t count, std::uint16_t field_record_step = 1) {
    auto file = start_segy(segy::byte_order::little, segy::ibm_format_code, 65535);
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<std::uint32_t> samples(65535, 0x41100000);  // IBM 1.0
        samples[i % 65535] = 0xC1200000;                        // IBM -2.0
        add_trace(
            file, samples,
            {{segy::byte::field_record, static_cast<std::uint32_t>(1001 + i / field_record_step)},
             {segy::byte::channel, static_cast<std::uint32_t>(1 + i)},
             {segy::byte::energy_source_point, static_cast<std::uint32_t>(i / 2)}});
    }
    return file.bytes;
}

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct program {
    const char* name;
    std::string path;
    std::vector<std::string> args;  // on in.sgy, writing into the folder
};

std::vector<program> readers() {
    std::vector<program> all = {
        {"trimbora-standard", TRIMBORA_STANDARD_BINARY, {"in.sgy", "out.sgy"}},
        {"trimbora-show", TRIMBORA_SHOW_BINARY, {"in.sgy"}},
    };
#ifdef TRIMBORA_LOOK_BINARY
    all.push_back({"trimbora-look", TRIMBORA_LOOK_BINARY, {"in.sgy"}});
#endif
    return all;
}

// Another process cuts the file while the program reads it: a message naming the file and that
// it shrank, a status of its own (not a signal), nothing left behind but the input.
TEST(CompanionFaults, AFileCutWhileItIsReadIsAReadFailure) {
    const std::vector<unsigned char> bytes = long_traces(12, 4);
    for (const program& p : readers()) {
        temp_dir dir;
        write_file(dir / "in.sgy", bytes);
        run_options options;
        // The third read of the file is the second fill of the reader's buffer: the cut falls
        // after what the first fill delivered.
        options.faults = {
            {"AT_READ", "3"},
            {"TRUNCATE", std::to_string(bytes.size() / 2) + ":" + (dir / "in.sgy").string()}};
        const run_result r = run_program(p.path, dir.path, p.args, options);
        EXPECT_EQ(r.status, 1) << p.name << ": " << r.errors;
        EXPECT_NE(r.errors.find(std::string(p.name) +
                                ": in.sgy: the file shrank while being read: it held " +
                                std::to_string(bytes.size()) + " bytes when opened"),
                  std::string::npos)
            << p.name << ": " << r.errors;
        EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"in.sgy"}) << p.name;
    }
}

struct show_case {
    const char* name;
    std::vector<unsigned char> bytes;
    int status;
    std::string err;       // the whole of standard error
    std::string out_part;  // a part of standard output ("" for none at all)
};

std::vector<show_case> show_cases() {
    auto whole = start_segy(segy::byte_order::little, segy::ibm_format_code, 65535);
    add_trace(whole, std::vector<std::uint32_t>(65535, 0x41100000), {{segy::byte::channel, 1}});
    add_trace(whole, {0x41100000, 0x41100000}, {{segy::byte::channel, 2}});
    auto extra = whole.bytes;
    extra.resize(extra.size() + 100);
    auto past_end = whole.bytes;
    past_end.resize(past_end.size() - 1);
    const std::string size = std::to_string(whole.bytes.size());
    auto not_segy = whole.bytes;
    not_segy[3224] = 8;
    const std::string p = "trimbora-show: in.sgy: ";
    return {
        {"whole", whole.bytes, 0, "", "Traces: 2, " + size + " bytes in all\n"},
        {"65535 samples unsigned", whole.bytes, 0, "", "samples per trace      65535\n"},
        {"no reel header", std::vector<unsigned char>(3000, 0), 3,
         p + "3000 bytes, too short for a SEG-Y reel header (3600 bytes)\n", ""},
        {"bytes after the last whole trace", extra, 3,
         p + "trace 3 at byte offset " + size +
             ": the file ends inside its 240-byte header (100 bytes left)\n",
         "Traces: 2, " + std::to_string(extra.size()) +
             " bytes in all (the last bytes hold no whole trace)\n"},
        {"a trace running past the end", past_end, 3,
         p + "trace 2 at byte offset " + std::to_string(3600 + 240 + 4 * 65535) +
             ": its 2 samples run past the end of the file (" + std::to_string(past_end.size()) +
             " bytes)\n",
         "Traces: 1, "},
        {"not SEG-Y", not_segy, 1,
         p + "sample format code (bytes 3225-3226: 08 00) is neither 1 (IBM) nor 5 (IEEE) in "
             "either byte order: not SEG-Y\n",
         ""},
    };
}

TEST(ShowStatus, OnlyAWholeSegyFileEndsWithZero) {
    for (const show_case& c : show_cases()) {
        temp_dir dir;
        write_file(dir / "in.sgy", c.bytes);
        const run_result r = run_program(TRIMBORA_SHOW_BINARY, dir.path, {"in.sgy"});
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.errors, c.err) << c.name;
        if (c.out_part.empty())
            EXPECT_EQ(r.output, "") << c.name;
        else
            EXPECT_NE(r.output.find(c.out_part), std::string::npos) << c.name << ":\n" << r.output;
    }
}

TEST(ShowStatus, PrintsSampleCountsAsUnsigned) {
    temp_dir dir;
    auto file = start_segy(segy::byte_order::big, segy::ibm_format_code, 65535);
    add_trace(file, std::vector<std::uint32_t>(65535, 0), {{segy::byte::energy_source_point, 7}});
    write_file(dir / "in.sgy", file.bytes);
    const run_result r = run_program(TRIMBORA_SHOW_BINARY, dir.path, {"in.sgy"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output.find("-1"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" 65535 "), std::string::npos) << r.output;
}

// Every companion answers --help and --version as trimbora does, with status 0.
TEST(CompanionCommandLine, AnswersHelpAndVersion) {
    std::vector<std::pair<std::string, std::string>> programs = {
        {"trimbora-standard", TRIMBORA_STANDARD_BINARY},
        {"trimbora-show", TRIMBORA_SHOW_BINARY},
        {"trimbora-strings", TRIMBORA_STRINGS_BINARY},
    };
#ifdef TRIMBORA_LOOK_BINARY
    programs.push_back({"trimbora-look", TRIMBORA_LOOK_BINARY});
#endif
    temp_dir dir;
    for (const auto& [name, path] : programs) {
        const run_result help = run_program(path, dir.path, {"--help"});
        EXPECT_EQ(help.status, 0) << name;
        // trimbora-strings writes "Usage:", the others "usage:".
        EXPECT_EQ(help.output.rfind("sage: " + name + " ", 1), 1u) << name << ": " << help.output;
        EXPECT_EQ(help.errors, "") << name;
        const run_result version = run_program(path, dir.path, {"--version"});
        EXPECT_EQ(version.status, 0) << name;
        EXPECT_EQ(version.output, name + " " TRIMBORA_VERSION "\n") << name;
        EXPECT_EQ(version.errors, "") << name;
    }
}

}  // namespace
}  // namespace trimbora::testing
