// Whole runs over SEG-2 inputs of every format and byte order, damaged ones included: standard
// output, exit status and the traces in the SEG-Y file, in order.
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/sysmacros.h>
#endif

#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "segy/ibm_float.h"
#include "support/damaged_seg2.h"
#include "support/seg2_writer.h"
#include "support/segy_file.h"
#include "support/test_files.h"

namespace trimbora::testing {
namespace {

constexpr std::size_t reel_bytes = segy::reel_header_bytes;
constexpr std::size_t trace_header_bytes = segy::trace_header_bytes;

struct written_trace {
    std::int32_t field_record;         // bytes 9-12
    std::int32_t energy_source_point;  // bytes 17-20
    std::int16_t sample_count;         // bytes 115-116
    std::int16_t sample_interval;      // bytes 117-118
    std::vector<std::uint32_t> samples;
};

// The traces of an output, read through the SEG-Y layer's reader, each by its own word 58.
std::vector<written_trace> traces_of(const std::filesystem::path& output) {
    std::vector<written_trace> traces;
    for (const segy_file_trace& t : read_segy_file(output).traces)
        traces.push_back({t.int32(9), t.int32(17), t.int16(115), t.int16(117), t.samples});
    return traces;
}

std::vector<std::uint32_t> ibm(const std::vector<float>& values) {
    std::vector<std::uint32_t> result;
    for (float v : values)
        result.push_back(segy::ieee_to_ibm_bits(std::bit_cast<std::uint32_t>(v)));
    return result;
}

class Seg2RunTest : public ::testing::Test {
  protected:
    temp_dir dir;

    void SetUp() override { write_text(dir / "segykeyw.ord", "SAMPLE_INTERVAL 1 59 1000000\n"); }
    void seg2(int number, const seg2_file& file) {
        write_bytes(dir / (std::to_string(number) + ".dat"), build_seg2(file));
    }
    void seg2(int number, const std::vector<unsigned char>& bytes) {
        write_bytes(dir / (std::to_string(number) + ".dat"), bytes);
    }
    run_result run(const std::vector<std::string>& args) { return run_trimbora(dir.path, args); }
    std::vector<unsigned char> output() { return read_bytes(dir / "1001.sgy"); }
};

seg2_file file_of(byte_order order, std::vector<seg2_trace> traces) {
    seg2_file file;
    file.order = order;
    file.strings = {"SAMPLE_INTERVAL 0.5"};  // a file string cannot reach word 59's first write
    file.traces = std::move(traces);
    for (seg2_trace& trace : file.traces)
        trace.strings = {"SAMPLE_INTERVAL 0.00025"};
    return file;
}

TEST_F(Seg2RunTest, FilesOfEveryFormatInBothByteOrdersGiveTheirTracesInOrder) {
    const auto little = byte_order::little;
    const auto big = byte_order::big;
    seg2(1001, file_of(little, {int16_trace({1, -2, 3}), int16_trace({-32768, 32767})}));
    seg2(1002, file_of(big, {int32_trace({16777217, -7})}));
    seg2(1003, file_of(big, {packed20_trace({{0x4321, {1, 0xFFFF, 32767, 0x8000}}, {3, {3}}})}));
    seg2(1004, file_of(little, {float32_trace({0.5f, -1.25f})}));
    seg2(1005, file_of(big, {float64_trace({0.1, -3.0}), float64_trace({1e300})}));
    seg2(1006, file_of(little, {packed20_trace({{0xF0F0, {1, 0xFFFF, 32767, 0x8000}}})}));
    const run_result r = run({"1001", "6", "11"});
    EXPECT_EQ(r.output,
              "Warning: 1001.dat: 2 samples at 250 us, but the reel header says 3 at 250 us (the "
              "first trace written): convert such files separately\n");
    EXPECT_EQ(r.status, 0);

    struct expected {
        int file;
        int shot;
        std::vector<float> samples;
    };
    const expected traces[] = {{1001, 11, {1, -2, 3}},
                               {1001, 11, {-32768, 32767}},
                               {1002, 12, {16777216, -7}},
                               {1003, 13, {2, 0, 262136, -524272, 24}},
                               {1004, 14, {0.5f, -1.25f}},
                               {1005, 15, {0.1f, -3}},
                               {1005, 15, {std::bit_cast<float>(0x7F800000u)}},
                               {1006, 16, {1, 0, 32767, -1073709056}}};
    const auto written = traces_of(dir / "1001.sgy");
    ASSERT_EQ(written.size(), std::size(traces));
    for (std::size_t k = 0; k < written.size(); ++k) {
        EXPECT_EQ(written[k].field_record, traces[k].file) << k;
        EXPECT_EQ(written[k].energy_source_point, traces[k].shot) << k;
        EXPECT_EQ(written[k].sample_count, static_cast<std::int16_t>(traces[k].samples.size()));
        EXPECT_EQ(written[k].sample_interval, 250) << k;
        EXPECT_EQ(written[k].samples, ibm(traces[k].samples)) << k;
    }
}

TEST_F(Seg2RunTest, DataFormat7InTheThirdOf24TracesEndsThatFileAndNotTheRun) {
    seg2_file first;
    for (std::int16_t t = 0; t < 24; ++t)
        first.traces.push_back(int16_trace({t}));
    first.traces[2].format = 7;
    seg2(1001, first);
    seg2(1002, file_of(byte_order::big, {int16_trace({100}), int16_trace({200})}));
    const run_result r = run({"1001", "2"});
    EXPECT_EQ(r.output,
              "1001.dat: trace 3 data format code 7, not 1 to 5\n"
              "Data type 7 not available/valid\n"
              "Warning: 1002.dat: 1 sample at 250 us, but the reel header says 1 at 0 us (the "
              "first trace written): convert such files separately\n");
    EXPECT_EQ(r.status, 0);
    const auto out = output();
    EXPECT_EQ(word_at_byte(out, 3212), 24);  // the reel header came from the first file
    const auto written = traces_of(dir / "1001.sgy");
    ASSERT_EQ(written.size(), 4u);
    const int files[] = {1001, 1001, 1002, 1002};
    const int shots[] = {1, 1, 2, 2};  // the broken-off file wrote traces: a shot of its own
    const float values[] = {0, 1, 100, 200};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(written[k].field_record, files[k]);
        EXPECT_EQ(written[k].energy_source_point, shots[k]);
        EXPECT_EQ(written[k].samples, ibm({values[k]}));
    }
}

const char* const cut_short_1002 =
    "File 1002.dat is cut short or damaged. Skipping to next file number.\n";

// The reason line before the fixed one: where the read was, and the byte offset it needed past
// the end of the file, for the damaged file's layout and size.
using reason_of = std::function<std::string(const seg2_layout&, std::size_t size)>;

reason_of past_end(const char* place, std::function<std::size_t(const seg2_layout&)> offset) {
    return [place, offset](const seg2_layout& layout, std::size_t size) {
        return std::string("1002.dat: ") + place + ": offset " + std::to_string(offset(layout)) +
               " lies past the end of the file (" + std::to_string(size) + " bytes)\n";
    };
}

reason_of impossible_length(const char* place) {
    return [place](const seg2_layout&, std::size_t) {
        return std::string("1002.dat: ") + place + ": a string length of 1 or below 0\n";
    };
}

struct damage_case {
    const char* name;
    const char* damage;       // the catalogue's
    int trace;                // of file 1002's three, the one a trace's damage is in
    std::size_t traces_kept;  // of file 1002's three traces, those that reach the output
    reason_of reason;
};

void PrintTo(const damage_case& c, std::ostream* os) {
    *os << c.name;
}

class CutShortTest : public Seg2RunTest, public ::testing::WithParamInterface<damage_case> {};

// 1001 and 1003 are whole; 1002 is damaged. The damaged file's traces before the damage stay,
// nothing of the damaged trace is written, and 1003 carries the next shot number when some of
// 1002 was written, or 1002's own when none was.
TEST_P(CutShortTest, IsReportedOnceAndTheRunGoesOnWithTheNextFile) {
    const damage_case& c = GetParam();
    write_text(dir / "segykeyw.ord", "SAMPLE_INTERVAL 1 59 1000000\nNOTE 0 0\n");
    for (byte_order order : {byte_order::little, byte_order::big}) {
        seg2(1001, file_of(order, {int32_trace({9})}));
        seg2_file damaged = file_of(order, {int16_trace({1}), packed20_trace({{0x0011, {2, 2}}}),
                                            float64_trace({3, 3, 3})});
        damaged.strings = {"NOTE one", "NOTE two"};
        seg2_layout layout;
        const auto bytes = build_damaged(damaged_seg2_case(c.damage), damaged, c.trace, layout);
        seg2(1002, bytes);
        seg2(1003, file_of(order, {float32_trace({4})}));

        const run_result r = run({"1001", "3"});
        // Its second trace, of two samples, is the first that differs from the first trace's one.
        const std::string differs =
            c.traces_kept >= 2 ? "Warning: 1002.dat: 2 samples at 250 us, but the reel header "
                                 "says 1 at 250 us (the first trace written): convert such "
                                 "files separately\n"
                               : "";
        EXPECT_EQ(r.output, c.reason(layout, bytes.size()) + cut_short_1002 + differs);
        EXPECT_EQ(r.status, 0);
        std::vector<written_trace> expected = {{1001, 1, 1, 250, ibm({9})}};
        const std::vector<written_trace> of_1002 = {{1002, 2, 1, 250, ibm({1})},
                                                    {1002, 2, 2, 250, ibm({4, 4})},
                                                    {1002, 2, 3, 250, ibm({3, 3, 3})}};
        expected.insert(expected.end(), of_1002.begin(), of_1002.begin() + c.traces_kept);
        expected.push_back({1003, c.traces_kept > 0 ? 3 : 2, 1, 250, ibm({4})});
        const auto written = traces_of(dir / "1001.sgy");
        ASSERT_EQ(written.size(), expected.size());
        for (std::size_t k = 0; k < written.size(); ++k) {
            EXPECT_EQ(written[k].field_record, expected[k].field_record) << k;
            EXPECT_EQ(written[k].energy_source_point, expected[k].energy_source_point) << k;
            EXPECT_EQ(written[k].sample_interval, 250) << k;
            EXPECT_EQ(written[k].samples, expected[k].samples) << k;
        }
    }
}

// The damaged file's traces: an int16 sample, a 20-bit packed pair (one shift word, two
// mantissas), three float64 samples; each trace string "SAMPLE_INTERVAL 0.00025" is an entry of
// 2 + 24 bytes; the file strings "NOTE one" and "NOTE two" of 2 + 9 bytes each.
INSTANTIATE_TEST_SUITE_P(
    Damage, CutShortTest,
    ::testing::Values(
        damage_case{"InsideTheFileDescriptor", "CutInFileDescriptor", 1, 0,
                    past_end("file descriptor block", [](auto&) { return 31; })},
        damage_case{"InsideThePointerTable", "CutInPointers", 1, 0,
                    past_end("file descriptor block", [](auto&) { return 32 + 3 * 4 - 1; })},
        damage_case{"InsideTheFileStrings", "CutInFileStrings", 1, 0,
                    past_end("file strings", [](auto& l) { return l.file_strings + 2 + 8; })},
        damage_case{"NegativeFileStringLength", "NegativeFileStringLength", 1, 0,
                    impossible_length("file strings")},
        damage_case{"FirstPointerBeyondTheEnd", "PointerBeyondTheEnd", 1, 0,
                    past_end("trace 1 descriptor block", [](auto&) { return 0x10000000; })},
        damage_case{"InsideTheSecondDescriptor", "CutInTraceDescriptor", 2, 1,
                    past_end("trace 2 descriptor block",
                             [](auto& l) { return l.traces[1].descriptor + 12; })},
        damage_case{"InsideTheSecondTraceStrings", "CutInTraceStrings", 2, 1,
                    past_end("trace 2 strings", [](auto& l) { return l.traces[1].strings + 25; })},
        damage_case{"SecondTraceStringLengthOne", "TraceStringLengthOne", 2, 1,
                    impossible_length("trace 2 strings")},
        damage_case{"InsideAPartialPackedGroup", "CutInTraceData", 2, 1,
                    past_end("trace 2 data block", [](auto& l) { return l.traces[1].data + 5; })},
        damage_case{"InsideTheLastDataBlock", "CutBeforeTheTracesLastByte", 3, 2,
                    past_end("trace 3 data block", [](auto& l) { return l.traces[2].end - 1; })},
        damage_case{"LastDataBlockBeyondTheEnd", "DataBlockBeyondTheEnd", 3, 2,
                    past_end("trace 3 data block",
                             [](auto& l) { return l.traces[2].descriptor + 60000; })}),
    [](const auto& info) { return info.param.name; });

struct fatal_case {
    const char* name;
    const char* damage;  // the catalogue's
    int trace;           // of the faulty file's two, the one a trace's damage is in
    std::string output;
    int status;
    std::size_t traces_kept = 0;  // of the faulty file's, written before the fault
};

void PrintTo(const fatal_case& c, std::ostream* os) {
    *os << c.name;
}

class FatalInputTest : public Seg2RunTest, public ::testing::WithParamInterface<fatal_case> {};

// A malformed file ends the whole run; what was written before it stays, replacing the output
// of an earlier run, and no temporary is left.
TEST_P(FatalInputTest, EndsTheRunWithItsStatusKeepingTheTracesBefore) {
    const fatal_case& c = GetParam();
    seg2(1001, file_of(byte_order::big, {int16_trace({5})}));
    seg2(1002,
         build_damaged(damaged_seg2_case(c.damage),
                       file_of(byte_order::little, {int16_trace({1}), int16_trace({2})}), c.trace));
    seg2(1003, file_of(byte_order::big, {int16_trace({6})}));
    write_text(dir / "1001.sgy", "an earlier run's output");
    const run_result r = run({"1001", "3"});
    EXPECT_EQ(r.output, c.output);
    EXPECT_EQ(r.status, c.status);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos)
            << entry.path();
    const auto written = traces_of(dir / "1001.sgy");
    ASSERT_EQ(written.size(), 1 + c.traces_kept);
    EXPECT_EQ(written[0].samples, ibm({5}));
}

const std::string not_seg2 = "Not SEG-2 data can not continue\n";

// Each fault with its reason line: the file, and what it held where it went wrong.
INSTANTIATE_TEST_SUITE_P(
    Refused, FatalInputTest,
    ::testing::Values(
        fatal_case{"EmptyFile", "Empty", 1, "1002.dat: empty\n" + not_seg2, 1},
        fatal_case{"OneByte", "OneByte", 1, "1002.dat: 1 byte long\n" + not_seg2, 1},
        fatal_case{"WrongId", "WrongId", 1,
                   "1002.dat: first two bytes 3A 3A, not 55 3A or 3A 55\n" + not_seg2, 1},
        fatal_case{"Zeros", "Zeros", 1,
                   "1002.dat: first two bytes 00 00, not 55 3A or 3A 55\n" + not_seg2, 1},
        fatal_case{"ElfFile", "ElfFile", 1,
                   "1002.dat: first two bytes 7F 45, not 55 3A or 3A 55\n" + not_seg2, 1},
        fatal_case{"TextFile", "TextFile", 1,
                   "1002.dat: first two bytes 72 6F, not 55 3A or 3A 55\n" + not_seg2, 1},
        fatal_case{"MoreTracesThanPointers", "MoreTracesThanPointers", 1,
                   "1002.dat: pointer count 1, trace count 2\n"
                   "Number of traces greater than number of trace pointers.\n"
                   "Number of pointers = 1\n"
                   "Due to this inconsistency processing must stop\n",
                   1},
        fatal_case{"PointerSubBlockPast32767Bytes", "PointerSubBlockPast32767Bytes", 1,
                   "1002.dat: pointer count -8180 (a pointer sub-block of 32816 bytes, read as a "
                   "signed number), trace count 2\n"
                   "Number of traces greater than number of trace pointers.\n"
                   "Number of pointers = -8180\n"
                   "Due to this inconsistency processing must stop\n",
                   1},
        fatal_case{"NegativeTraceCount", "NegativeTraceCount", 1,
                   "1002.dat: pointer count 2, trace count -2\n"
                   "Number of traces -2 is negative. Processing must stop\n",
                   1},
        fatal_case{"TraceIdStoredAs00_80", "TraceIdStoredAs00_80", 1,
                   "1002.dat: trace 1 descriptor block id 8000, not 4422 or 2244\n"
                   "Not SEG-2 data. Can not process 8000\n",
                   4},
        fatal_case{"SecondTraceIdStoredAs84_C2", "TraceIdStoredAs84_C2", 2,
                   "1002.dat: trace 2 descriptor block id c284, not 4422 or 2244\n"
                   "Not SEG-2 data. Can not process c284\n",
                   4, 1},
        fatal_case{"TooManySamples", "TooManySamples", 1,
                   "1002.dat: trace 1 holds 65536 samples, more than 65535\n"
                   "I'm sorry. Your data contains more samples than I can handle\n",
                   5}),
    [](const auto& info) { return info.param.name; });

// POSIX only: permissions for another user, FIFOs, devices and symbolic links.
#ifndef _WIN32
struct open_failure_case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;  // puts something at 1002.dat
    const char* reason;
    bool as_nobody = false;  // run as a user other than the files' owner (the tests run as root)
};

void PrintTo(const open_failure_case& c, std::ostream* os) {
    *os << c.name;
}

class OpenFailureTest : public Seg2RunTest,
                        public ::testing::WithParamInterface<open_failure_case> {};

// An input that cannot be opened, or is not a regular file, is skipped with the system's reason
// or "not a regular file"; a FIFO or a device is never read, so the run neither blocks nor
// takes it for data.
TEST_P(OpenFailureTest, IsSkippedWithItsReason) {
    const open_failure_case& c = GetParam();
    seg2(1001, file_of(byte_order::little, {int16_trace({5})}));
    c.make(dir / "1002.dat");
    seg2(1003, file_of(byte_order::big, {int16_trace({6})}));
    run_options limited;
    limited.time_limit_seconds = 10;
    if (c.as_nobody) {
        limited.user = 65534;
        ASSERT_EQ(::chmod(dir.path.c_str(), 0777), 0);
        for (const char* name : {"1001.dat", "1003.dat", "segykeyw.ord"})
            ASSERT_EQ(::chmod((dir / name).c_str(), 0644), 0);
    }
    const run_result r = run_trimbora(dir.path, {"1001", "3"}, limited);
    EXPECT_EQ(r.output, std::string("\n") + c.reason +
                            "\n*** SYSTEM REPORTS ERROR OPENING FILE 1002.dat***\n"
                            "Skipping to next file number.\n");
    EXPECT_EQ(r.status, 0);
    const auto written = traces_of(dir / "1001.sgy");
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1].field_record, 1003);
    EXPECT_EQ(written[1].energy_source_point, 2);  // a skipped file is no shot
}

void make_node(const std::filesystem::path& path, mode_t mode, dev_t device) {
    ASSERT_EQ(::mknod(path.c_str(), mode, device), 0) << path << ": " << std::strerror(errno);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, OpenFailureTest,
    ::testing::Values(
        open_failure_case{"Missing", [](const std::filesystem::path&) {},
                          "1002.dat: No such file or directory"},
        open_failure_case{"UnreadableToTheUser",
                          [](const std::filesystem::path& p) {
                              write_bytes(
                                  p, build_seg2(file_of(byte_order::little, {int16_trace({7})})));
                              ASSERT_EQ(::chmod(p.c_str(), 0600), 0);
                          },
                          "1002.dat: Permission denied", true},
        open_failure_case{
            "Directory",
            [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
            "1002.dat: Is a directory"},
        open_failure_case{"FifoWithoutWriter",
                          [](const std::filesystem::path& p) { make_node(p, S_IFIFO | 0644, 0); },
                          "1002.dat: not a regular file"},
        // The null device, made here: it would read as an empty file.
        open_failure_case{
            "CharacterDevice",
            [](const std::filesystem::path& p) { make_node(p, S_IFCHR | 0644, makedev(1, 3)); },
            "1002.dat: not a regular file"},
        open_failure_case{
            "DanglingSymbolicLink",
            [](const std::filesystem::path& p) { std::filesystem::create_symlink("gone.dat", p); },
            "1002.dat: No such file or directory"},
        open_failure_case{"SymbolicLinkToADirectory",
                          [](const std::filesystem::path& p) {
                              std::filesystem::create_directory(p.parent_path() / "sub");
                              std::filesystem::create_directory_symlink("sub", p);
                          },
                          "1002.dat: Is a directory"}),
    [](const auto& info) { return info.param.name; });
#endif

std::string open_failure(const std::string& name, const std::string& reason) {
    return "\n" + name + ": " + reason + "\n*** SYSTEM REPORTS ERROR OPENING FILE " + name +
           "***\nSkipping to next file number.\n";
}

// Files named 1001.DAT ...: the run on 1001 finds none, and each reason says which name is there
// and what to give instead; given so, every file is converted.
TEST_F(Seg2RunTest, AFileInAnotherLetterCaseIsNamedWithTheFirstNameToGive) {
    std::filesystem::create_directory(dir / "Line");
    for (const char* name : {"Line/SHOT0998.DAT", "Line/SHOT0999.Dat", "Line/shot1000.dat"})
        write_bytes(dir / name, build_seg2(file_of(byte_order::little, {int16_trace({1})})));
    const run_result r = run({"Line/shot0998", "4"});
    const char* missing = "No such file or directory";
    EXPECT_EQ(r.output, open_failure("Line/shot0998.dat",
                                     std::string(missing) +
                                         " (there is Line/SHOT0998.DAT: give the first name with "
                                         "its extension, Line/SHOT0998.DAT)") +
                            open_failure("Line/shot0999.dat",
                                         std::string(missing) +
                                             " (there is Line/SHOT0999.Dat: give the first name "
                                             "with its extension, Line/SHOT0998.Dat)") +
                            open_failure("Line/shot1001.dat", missing));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(traces_of(dir / "Line/shot0998.sgy").size(), 1u);

    // A name that only differs in letter case from another is not its other-case twin: both
    // stand, and the one asked for is read.
    for (const char* name : {"1001.DAT", "1002.DAT", "1002.dat"})
        write_bytes(dir / name, build_seg2(file_of(byte_order::little, {int16_trace({2})})));
    const run_result lower = run({"1001", "2"});
    EXPECT_EQ(lower.output, open_failure("1001.dat", std::string(missing) +
                                                         " (there is 1001.DAT: give the first "
                                                         "name with its extension, 1001.DAT)"));
    const run_result upper = run({"1001.DAT", "2"});
    EXPECT_EQ(upper.output, "");
    EXPECT_EQ(traces_of(dir / "1001.sgy").size(), 2u);
}

// Completion puts the trace's own count back, so its samples can be found.
TEST_F(Seg2RunTest, ATraceStringMappedOntoWord58LeavesTheTracesOwnCount) {
    write_text(dir / "segykeyw.ord", "COUNT 1 58 1\nSAMPLE_INTERVAL 0 0\n");
    seg2_file file = file_of(byte_order::big, {int16_trace({1, 2, 3})});
    file.traces[0].strings.push_back("COUNT 7");
    seg2(1001, file);
    const run_result r = run({"1001", "1"});
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.status, 0);
    const auto out = output();
    ASSERT_EQ(out.size(), reel_bytes + trace_header_bytes + 3 * 4);  // the samples stay 3
    EXPECT_EQ(word_at_byte(out, reel_bytes + 114), 3);
    EXPECT_EQ(bits32_at_byte(out, reel_bytes + 248), ibm({3})[0]);
}

TEST_F(Seg2RunTest, ARealRecordingsFileStringsBehindItsLargePointerSubBlockReachTheHeaders) {
    const std::filesystem::path source =
        std::filesystem::path(TRIMBORA_REALDATA_DIR) / "20130107_103041000.CET.3c.cont.0.seg2";
    if (!std::filesystem::exists(source)) GTEST_SKIP() << "no " << source;
    std::filesystem::copy_file(source, dir / "1001.dat");
    write_text(dir / "segykeyw.ord",
               "ACQUISITION_DATE 6 79\nCLIENT 3 2\nSAMPLE_INTERVAL 1 59 1000000\n");
    const run_result r = run({"1001", "1"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("No match found for UNITS METERS\n"), std::string::npos);
    for (std::size_t at = 0; at < r.output.size(); at = r.output.find('\n', at) + 1)
        ASSERT_EQ(r.output.compare(at, 19, "No match found for "), 0) << r.output.substr(at);

    const auto out = output();
    const std::string text(out.begin(), out.begin() + 3200);
    EXPECT_NE(text.find("CLIENT CLIENT"), std::string::npos);
    const auto written = traces_of(dir / "1001.sgy");
    ASSERT_EQ(written.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t header = reel_bytes + k * (trace_header_bytes + 4 * 2000);
        EXPECT_EQ(word_at_byte(out, header + 156), 2013) << k;  // word 79, year
        EXPECT_EQ(word_at_byte(out, header + 158), 7) << k;     // word 80, day of the year
        EXPECT_EQ(written[k].sample_count, 2000);
        EXPECT_EQ(written[k].sample_interval, 1000);
    }
}

}  // namespace
}  // namespace trimbora::testing
