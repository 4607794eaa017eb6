// trimbora-line run on fixture folders: which files make which outputs, under which numbers, and
// how the run ends. The outputs are read here by the SEG-Y standard's own layout (big-endian, a
// 3600-byte reel header, 240-byte trace headers, 4-byte samples).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/damaged_seg2.h"
#include "support/seg2_writer.h"
#include "support/test_files.h"

namespace trimbora {
namespace {

namespace fs = std::filesystem;
using testing::seg2_file;

#ifdef _WIN32
constexpr char separator = '\\';
#else
constexpr char separator = '/';
#endif

std::uint32_t be32(const std::vector<unsigned char>& b, std::size_t byte) {
    return std::uint32_t{b[byte - 1]} << 24 | std::uint32_t{b[byte]} << 16 |
           std::uint32_t{b[byte + 1]} << 8 | b[byte + 2];
}
std::uint16_t be16(const std::vector<unsigned char>& b, std::size_t byte) {
    return static_cast<std::uint16_t>(b[byte - 1] << 8 | b[byte]);
}

// Trace bytes 9-12 (field record number) of every trace, each trace as long as its bytes
// 115-116 say.
std::vector<std::int32_t> field_records(const fs::path& output) {
    const std::vector<unsigned char> bytes = testing::read_bytes(output);
    std::vector<std::int32_t> records;
    std::size_t at = 3600;
    while (at + 240 <= bytes.size()) {
        records.push_back(static_cast<std::int32_t>(be32(bytes, at + 9)));
        at += 240 + 4 * std::size_t{be16(bytes, at + 115)};
    }
    EXPECT_EQ(at, bytes.size()) << output;
    return records;
}

// A shot of two traces of `samples` samples at `interval` seconds.
seg2_file shot(std::uint32_t samples, const std::string& interval,
               std::vector<std::string> more = {}) {
    seg2_file file;
    file.strings = {"SAMPLE_INTERVAL " + interval};
    for (const std::string& s : more)
        file.strings.push_back(s);
    for (int t = 1; t <= 2; ++t) {
        std::vector<std::int32_t> values(samples, t);
        file.traces.push_back(testing::int32_trace(values));
    }
    return file;
}

void put(const fs::path& path, const seg2_file& file) {
    testing::write_bytes(path, testing::build_seg2(file));
}

struct folder_case {
    const char* name;
    const char* folder;  // created in the run's folder
    std::function<void(const fs::path&)> fill;
    int status;
    // Each output of the -o folder and the field record numbers of its traces, in name order.
    std::vector<std::pair<std::string, std::vector<std::int32_t>>> outputs;
    std::vector<std::string> said;      // lines the report holds
    std::vector<std::string> not_said;  // texts it must not hold
};

const folder_case folder_cases[] = {
    {"MixedSettingsMakeTwoOutputs",
     "line",
     [](const fs::path& d) {
         put(d / "1001.dat", shot(4, "0.00025"));
         put(d / "1002.dat", shot(4, "0.00025"));
         put(d / "1003.dat", shot(6, "0.001"));
     },
     0,
     {{"1001.sgy", {1001, 1001, 1002, 1002}}, {"1003.sgy", {1003, 1003}}},
     {"1  1001.dat-1002.dat  2  none  4  4  0.00025  out/1001.sgy",
      "2  1003.dat  1  none  2  6  0.001  out/1003.sgy"},
     {}},
    {"ARecordingThatComesBackIsANewOutput",
     "line",
     [](const fs::path& d) {
         put(d / "1001.dat", shot(4, "0.00025"));
         put(d / "1002.dat", shot(8, "0.00025"));
         put(d / "1003.dat", shot(4, "0.00025"));
     },
     0,
     {{"1001.sgy", {1001, 1001}}, {"1002.sgy", {1002, 1002}}, {"1003.sgy", {1003, 1003}}},
     {"3 (again)  1003.dat  1  none  2  4  0.00025  out/1003.sgy"},
     {}},
    {"LetterCasesOfTheExtensionAreOneLine",
     "line",
     [](const fs::path& d) {
         put(d / "1001.DAT", shot(4, "0.00025"));
         put(d / "1002.dat", shot(4, "0.00025"));
         put(d / "1004.Dat", shot(4, "0.00025"));
     },
     0,
     {{"1001.sgy", {1001, 1001, 1002, 1002, 1004, 1004}}},
     {"1  1001.DAT-1004.Dat  3  1003 missing  6  4  0.00025  out/1001.sgy"},
     {"numbered 1, 2"}},
    {"LeadingZerosKeepTheirValues",
     "line",
     [](const fs::path& d) {
         put(d / "shot_0010.sg2", shot(4, "0.00025"));
         put(d / "shot_0009.sg2", shot(4, "0.00025"));
         put(d / "shot_0007.sg2", shot(4, "0.00025"));
     },
     0,
     {{"shot_0007.sgy", {7, 7, 9, 9, 10, 10}}},
     {"1  shot_0007.sg2-shot_0010.sg2  3  8 missing  6  4  0.00025  out/shot_0007.sgy"},
     {}},
    // Dated names: their digit runs pass 32767.
    {"NamesWithoutNumbersAreNumberedInNaturalOrder",
     "line",
     [](const fs::path& d) {
         put(d / "day2_103041000.seg2", shot(4, "0.00025"));
         put(d / "day10_103041000.seg2", shot(4, "0.00025"));
         put(d / "day1_103041000.seg2", shot(4, "0.00025"));
     },
     0,
     {{"day1_103041000.sgy", {1, 1, 2, 2, 3, 3}}},
     {"Files numbered 1, 2, ... in name order: day1_103041000.seg2 has no number the converter "
      "reads",
      "1  day1_103041000.seg2-day10_103041000.seg2  3  -  6  4  0.00025  out/day1_103041000.sgy"},
     {}},
    {"MixedPrefixesAreNumberedInNaturalOrder",
     "line",
     [](const fs::path& d) {
         put(d / "a5.dat", shot(4, "0.00025"));
         put(d / "b2.dat", shot(4, "0.00025"));
     },
     0,
     {{"a5.sgy", {1, 1, 2, 2}}},
     {"Files numbered 1, 2, ... in name order: b2.dat has a prefix of its own"},
     {}},
    {"OtherFilesAreListedOnceAndOwnOutputsPassedOver",
     "line",
     [](const fs::path& d) {
         put(d / "1001.dat", shot(4, "0.00025"));
         testing::write_text(d / "notes.txt", "field notes\n");
         testing::write_text(d / "old.SGY", "an earlier output\n");
         testing::write_text(d / "1001.segykeyw.ord", "* suggested\n");
         fs::create_directory(d / "sub");
         put(d / "sub" / "1002.dat", shot(4, "0.00025"));
     },
     0,
     {{"1001.sgy", {1001, 1001}}},
     {"Left out: notes.txt: not SEG-2 (its first bytes are not 55 3A or 3A 55)",
      "Left out: sub: not a regular file"},
     {"old.SGY", "segykeyw.ord"}},
    {"AnEmptyFolderIsRefused",
     "line",
     [](const fs::path&) {},
     3,
     {},
     {"No SEG-2 file: nothing to convert"},
     {}},
    {"DamagedFilesAreSkippedAndTheLineGoesOn",
     "line",
     [](const fs::path& d) {
         put(d / "1001.dat", shot(4, "0.00025"));
         testing::write_bytes(d / "1002.dat",
                              testing::build_damaged(testing::damaged_seg2_case("CutInTraceData"),
                                                     shot(4, "0.00025"), 2));
         // The converter would stop here.
         testing::write_bytes(d / "1003.dat",
                              testing::build_damaged(testing::damaged_seg2_case("TooManySamples"),
                                                     shot(4, "0.00025"), 1));
         put(d / "1004.dat", shot(4, "0.00025"));
     },
     1,
     {{"1001.sgy", {1001, 1001, 1002, 1004, 1004}}},
     {},
     {}},
    {"AFolderNameWithSpaces",
     "my line 7",
     [](const fs::path& d) { put(d / "1007.dat", shot(4, "0.00025")); },
     0,
     {{"1007.sgy", {1007, 1007}}},
     {"1  1007.dat  1  none  2  4  0.00025  out/1007.sgy"},
     {}},
    {"AnOutputNameClashIsRefusedBeforeWriting",
     "line",
     [](const fs::path& d) {
         put(d / "x.1.seg2", shot(4, "0.00025"));
         put(d / "x.2.seg2", shot(6, "0.00025"));
     },
     3,
     {},
     {"Two recordings would both be written to out/x.sgy: nothing written"},
     {}},
    {"ANameNumberThatTheStringsContradictIsWarned",
     "line",
     [](const fs::path& d) {
         put(d / "1001.dat", shot(4, "0.00025", {"SHOT_SEQUENCE_NUMBER 17"}));
         put(d / "1002.dat", shot(4, "0.00025", {"RAW_RECORD 1002"}));
     },
     0,
     {{"1001.sgy", {17, 17, 1002, 1002}}},
     {"Warning: SHOT_SEQUENCE_NUMBER is not the number in the name of 1 file(s): 1001.dat says "
      "17"},
     {"Warning: RAW_RECORD"}},
};

class LineFolders : public ::testing::TestWithParam<folder_case> {};

TEST_P(LineFolders, WriteTheirRecordingsAndSayWhatCameOfThem) {
    const folder_case& c = GetParam();
    testing::temp_dir dir;
    fs::create_directories(dir / c.folder);
    c.fill(dir / c.folder);
    fs::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");
    const testing::run_result run =
        testing::run_program(TRIMBORA_LINE_BINARY, dir.path, {"-o", "out", c.folder});
    EXPECT_EQ(run.status, c.status) << run.output;
    std::vector<std::string> outputs;
    if (fs::is_directory(dir / "out")) outputs = testing::names_in(dir / "out");
    std::vector<std::string> expected;
    for (const auto& [name, records] : c.outputs)
        expected.push_back(name);
    std::sort(outputs.begin(), outputs.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(outputs, expected) << run.output;
    for (const auto& [name, records] : c.outputs) {
        if (fs::exists(dir / "out" / name)) {
            EXPECT_EQ(field_records(dir / "out" / name), records) << name;
        }
    }
    for (std::string line : c.said) {
        // The output folder joined to a name by the system's separator.
        if (const std::size_t at = line.find("out/"); at != std::string::npos)
            line.replace(at, 4, std::string("out") + separator);
        EXPECT_NE(run.output.find(line + "\n"), std::string::npos) << line << "\n" << run.output;
    }
    for (const std::string& text : c.not_said)
        EXPECT_EQ(run.output.find(text), std::string::npos) << text << "\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(Folders, LineFolders, ::testing::ValuesIn(folder_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each kind of value the output holds otherwise than the strings say is warned once, with its
// files, before the one line that counts the notes about the dictionary; the notes themselves
// (rows no string meets, keywords no row meets) are only listed by --notes.
struct ranked_case {
    const char* name;
    std::vector<std::string> more_strings;  // besides SAMPLE_INTERVAL, in both files
    const char* interval;
    std::string warning;  // a part of the one warning line
};

const ranked_case ranked_cases[] = {
    {"IntervalNotWholeMicroseconds", {}, "0.0000625", "sample interval 62.5 us stored as 63 us"},
    {"TimeAPrefixTrapOverwrote",
     {"ACQUISITION_TIME 10:30:41", "ACQUISITION_TIME_UTC 09:30:41"},
     "0.00025",
     "line 25 (ACQUISITION_TIME, code 5) also meets ACQUISITION_TIME_UTC"},
    {"UnitsNoSegyCodeHolds",
     {"UNITS CENTIMETERS"},
     "0.00025",
     "CENTIMETERS is no word of its list"},
    {"FieldRecordNumberNotTheName",
     {"SHOT_SEQUENCE_NUMBER 17"},
     "0.00025",
     "SHOT_SEQUENCE_NUMBER is not the number in the name of 2 file(s)"},
    {"DateWithoutAMonth", {"ACQUISITION_DATE 07/XYZ/2013"}, "0.00025", "\"XYZ\" is no month"},
    // The receivers at 0, the source 2.5 off: 37-40 holds -2, in every trace of both files.
    {"OffsetsNotWholeUnits",
     {"SOURCE_LOCATION 2.5"},
     "0.00025",
     "source-receiver offsets are no whole number of units in 4 trace(s) of 2 file(s) (1001.dat, "
     "1002.dat): trace 37-40 holds whole units, cut toward zero (the first, -2.5, is written as "
     "-2)"},
    // A NOTE past 76 characters: the rev 2.1 card layout, the default revision, cuts it.
    {"CardCutByTheRev2Layout",
     {"NOTE " + std::string(71, 'n') + "TAIL"},
     "0.00025",
     "keeps the first 76 after its card number \"C21 \"; lost there: \"TAIL\""},
};

class RankedWarnings : public ::testing::TestWithParam<ranked_case> {};

TEST_P(RankedWarnings, ComeOnceBeforeTheCountOfNotes) {
    const ranked_case& c = GetParam();
    testing::temp_dir dir;
    fs::create_directories(dir / "line");
    std::vector<std::string> strings = c.more_strings;
    strings.push_back("CREW_CHIEF somebody");  // meets no row of the default dictionary
    put(dir / "line" / "1001.dat", shot(4, c.interval, strings));
    put(dir / "line" / "1002.dat", shot(4, c.interval, strings));
    fs::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");
    const testing::run_result run =
        testing::run_program(TRIMBORA_LINE_BINARY, dir.path, {"-o", "out", "line"});
    EXPECT_EQ(run.status, 0) << run.output;
    const std::size_t warned = run.output.find(c.warning);
    ASSERT_NE(warned, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(c.warning, warned + 1), std::string::npos) << run.output;
    EXPECT_EQ(run.output.rfind("\n", warned) + 1,
              run.output.find("Warning: ", run.output.rfind("\n", warned)))
        << run.output;
    const std::size_t count = run.output.find(" notes about the dictionary: trimbora-line --notes");
    ASSERT_NE(count, std::string::npos) << run.output;
    EXPECT_LT(warned, count) << run.output;
    EXPECT_EQ(run.output.find("no string of the survey meets it"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("CREW_CHIEF"), std::string::npos) << run.output;

    // The count is what --notes lists: a keyword no row meets, and the rows no string meets.
    const testing::run_result notes =
        testing::run_program(TRIMBORA_LINE_BINARY, dir.path, {"--notes", "-o", "out", "line"});
    EXPECT_EQ(notes.status, 0) << notes.output;
    EXPECT_NE(notes.output.find("No match found for CREW_CHIEF (2 strings)\n"), std::string::npos)
        << notes.output;
    EXPECT_NE(notes.output.find("no string of the survey meets it"), std::string::npos)
        << notes.output;
    EXPECT_EQ(notes.output.find(c.warning), std::string::npos) << notes.output;
    std::size_t listed = 0;
    for (std::size_t at = 0; (at = notes.output.find('\n', at)) != std::string::npos; ++at)
        ++listed;
    // Less its two closing lines: the keywords counted and the other notes counted.
    const std::string said = run.output.substr(run.output.rfind('\n', count) + 1);
    EXPECT_EQ(std::to_string(listed - 2) + " notes", said.substr(0, said.find(" about")))
        << run.output << notes.output;
}

INSTANTIATE_TEST_SUITE_P(Kinds, RankedWarnings, ::testing::ValuesIn(ranked_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A delay that changes is said once for the whole line, with the files where it changes: between
// files of one recording, within a file, and from one recording to the next. In --json it is one
// warning object of kind "value".
TEST(LineRun, AChangeOfDelayIsOneWarningListingItsFiles) {
    testing::temp_dir dir;
    fs::create_directories(dir / "line");
    put(dir / "line" / "1001.dat", shot(4, "0.00025", {"DELAY 0"}));
    put(dir / "line" / "1002.dat", shot(4, "0.00025", {"DELAY 0.010"}));
    seg2_file changing = shot(4, "0.00025", {"DELAY 0.010"});
    changing.traces[1].strings.push_back("DELAY 0.015");
    put(dir / "line" / "1003.dat", changing);
    put(dir / "line" / "1004.dat", shot(8, "0.00025", {"DELAY -0.020"}));
    put(dir / "line" / "1005.dat", shot(8, "0.00025", {"DELAY -0.020"}));
    fs::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");
    const std::string warning =
        "Warning: the recording delay (trace 109-110) changes 3 time(s): 1002.dat 10 ms after "
        "1001.dat 0 ms; 1003.dat 15 ms in a later trace, after 10 ms; 1004.dat -20 ms after "
        "1003.dat 10 ms. Records with different delays have different times 0";
    const testing::run_result run =
        testing::run_program(TRIMBORA_LINE_BINARY, dir.path, {"-o", "out", "line"});
    EXPECT_EQ(run.status, 0) << run.output;
    const std::size_t warned = run.output.find(warning);
    ASSERT_NE(warned, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("recording delay", warned + warning.size()), std::string::npos)
        << run.output;
    EXPECT_EQ(warned, run.output.rfind('\n', warned) + 1) << run.output;

    const testing::run_result json =
        testing::run_program(TRIMBORA_LINE_BINARY, dir.path, {"--json", "-o", "out2", "line"});
    EXPECT_EQ(json.status, 0) << json.output;
    const std::size_t object =
        json.output.find("{\"type\":\"warning\",\"kind\":\"value\",\"text\":\"" + warning);
    EXPECT_NE(object, std::string::npos) << json.output;
    EXPECT_EQ(json.output.find("recording delay", object + 60 + warning.size()), std::string::npos)
        << json.output;

    // One delay throughout: nothing said.
    testing::temp_dir same;
    fs::create_directories(same / "line");
    put(same / "line" / "1001.dat", shot(4, "0.00025", {"DELAY 0.010"}));
    put(same / "line" / "1002.dat", shot(8, "0.00025", {"DELAY 0.010"}));
    fs::copy_file(TRIMBORA_DEFAULT_DICTIONARY, same / "segykeyw.ord");
    const testing::run_result steady =
        testing::run_program(TRIMBORA_LINE_BINARY, same.path, {"-o", "out", "line"});
    EXPECT_EQ(steady.status, 0) << steady.output;
    EXPECT_EQ(steady.output.find("recording delay"), std::string::npos) << steady.output;
}

// What the rev 2.1 layout does to the text cards is a value warning where rev 2.1 is written, and
// nothing at all for a rev 1 output, whose cards keep every byte.
TEST(LineRun, Rev2CardWarningsFollowTheRevisionWritten) {
    testing::temp_dir dir;
    fs::create_directories(dir / "line");
    testing::write_text(dir / "segykeyw.ord",
                        "SAMPLE_INTERVAL 1 59 1000000\nCLIENT 3 21\nCOMPANY 3 2\n");
    put(dir / "line" / "1001.dat",
        shot(4, "0.00025",
             {"CLIENT in the binary header", "COMPANY " + std::string(68, 'c') + "TAIL"}));
    const std::vector<std::string> warnings = {
        "Warning: reel 3201-3280 holds \"CLIENT in the binary header\"",
        "Warning: reel bytes 161-240 (card 3) holds 80 characters",
    };
    const testing::run_result rev2 =
        testing::run_program(TRIMBORA_LINE_BINARY, dir.path, {"-o", "rev2", "line"});
    EXPECT_EQ(rev2.status, 0) << rev2.output;
    for (const std::string& warning : warnings)
        EXPECT_NE(rev2.output.find(warning), std::string::npos) << warning << "\n" << rev2.output;
    EXPECT_NE(rev2.output.find("lost there: \"TAIL\""), std::string::npos) << rev2.output;
    for (const char* rev1_run : {"", "--notes"}) {
        std::vector<std::string> args = {"--rev1", "-o", "rev1", "line"};
        if (*rev1_run) args.insert(args.begin(), rev1_run);
        const testing::run_result rev1 = testing::run_program(TRIMBORA_LINE_BINARY, dir.path, args);
        EXPECT_EQ(rev1.status, 0) << rev1.output;
        EXPECT_EQ(rev1.output.find("rev 2.1"), std::string::npos) << rev1_run << rev1.output;
    }
}

// The shot counter (trace bytes 17-20) runs on across outputs; --little-endian writes the
// converter's own file beside each; --plan writes nothing and gives the converter's commands.
TEST(LineRun, ShotsRunOnAcrossOutputsAndPlanWritesNothing) {
    testing::temp_dir dir;
    fs::create_directories(dir / "line");
    put(dir / "line" / "1001.dat", shot(4, "0.00025"));
    put(dir / "line" / "1003.dat", shot(6, "0.00025"));
    fs::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");
    const testing::run_result plan = testing::run_program(
        TRIMBORA_LINE_BINARY, dir.path, {"--plan", "--little-endian", "-o", "out", "line"});
    EXPECT_EQ(plan.status, 0) << plan.output;
    EXPECT_FALSE(fs::exists(dir / "out"));
    const std::string out = std::string("out") + separator;
    const std::string line = std::string("line") + separator;
    for (const std::string& said :
         {"would write: " + out + "1001.sgy", "would write: " + out + "1001.le.sgy",
          "converter: trimbora " + line + "1001.dat 1 1",
          "converter: trimbora " + line + "1003.dat 1 2"})
        EXPECT_NE(plan.output.find(said + "\n"), std::string::npos) << plan.output;

    const testing::run_result run = testing::run_program(TRIMBORA_LINE_BINARY, dir.path,
                                                         {"--little-endian", "-o", "out", "line"});
    EXPECT_EQ(run.status, 0) << run.output;
    const std::vector<unsigned char> second = testing::read_bytes(dir / "out" / "1003.sgy");
    EXPECT_EQ(be32(second, 3600 + 17), 2u);
    const std::vector<unsigned char> little = testing::read_bytes(dir / "out" / "1003.le.sgy");
    ASSERT_EQ(little.size(), second.size());
    EXPECT_EQ(testing::int32_at_byte(little, 3600 + 16), 2);
    EXPECT_EQ(testing::int32_at_byte(little, 3600 + 8), 1003);
}

// Every trace's bytes 17-20 (energy source point) and its length by bytes 115-116, in the byte
// order given.
std::vector<std::int32_t> source_points(const fs::path& output, bool big_endian) {
    const std::vector<unsigned char> b = testing::read_bytes(output);
    std::vector<std::int32_t> points;
    std::size_t at = 3600;
    while (at + 240 <= b.size()) {
        points.push_back(big_endian ? static_cast<std::int32_t>(be32(b, at + 17))
                                    : testing::int32_at_byte(b, at + 16));
        const std::size_t samples =
            big_endian ? be16(b, at + 115)
                       : static_cast<std::uint16_t>(testing::word_at_byte(b, at + 114));
        at += 240 + 4 * samples;
    }
    EXPECT_EQ(at, b.size()) << output;
    return points;
}

// The shot numbers --plan gives the converter's commands are the converter's own count: a file
// whose first trace is cut short in its samples writes no trace and is no shot, though its
// settings read. The commands run as printed give every trace the energy source point of
// trimbora-line's own --rev1 outputs.
TEST(LineRun, PlanShotNumbersContinueTheConvertersCount) {
    testing::temp_dir dir;
    fs::create_directories(dir / "line");
    put(dir / "line" / "1001.dat", shot(4, "0.00025"));
    testing::seg2_layout layout;
    std::vector<unsigned char> cut = testing::build_seg2(shot(4, "0.00025"), layout);
    cut.resize(layout.traces[0].data + 6);
    testing::write_bytes(dir / "line" / "1002.dat", cut);
    put(dir / "line" / "1003.dat", shot(4, "0.00025"));
    put(dir / "line" / "1004.dat", shot(8, "0.00025"));
    put(dir / "line" / "1006.dat", shot(8, "0.00025"));
    put(dir / "line" / "1007.dat", shot(6, "0.00025"));
    fs::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");

    const testing::run_result plan =
        testing::run_program(TRIMBORA_LINE_BINARY, dir.path, {"--plan", "line"});
    EXPECT_EQ(plan.status, 0) << plan.output;
    const std::string line = std::string("line") + separator;
    std::vector<std::vector<std::string>> commands;
    const std::string said = "converter: trimbora ";
    for (std::size_t at = 0; (at = plan.output.find(said, at)) != std::string::npos;) {
        const std::size_t end = plan.output.find('\n', at);
        std::vector<std::string> words;
        std::string rest = plan.output.substr(at + said.size(), end - at - said.size());
        for (std::size_t space; (space = rest.find(' ')) != std::string::npos;
             rest = rest.substr(space + 1))
            words.push_back(rest.substr(0, space));
        words.push_back(rest);
        commands.push_back(words);
        at = end;
    }
    ASSERT_EQ(commands, (std::vector<std::vector<std::string>>{{line + "1001.dat", "3", "1"},
                                                               {line + "1004.dat", "3", "3"},
                                                               {line + "1007.dat", "1", "5"}}))
        << plan.output;

    const testing::run_result run =
        testing::run_program(TRIMBORA_LINE_BINARY, dir.path, {"--rev1", "-o", "out", "line"});
    EXPECT_EQ(run.status, 1) << run.output;
    for (const std::vector<std::string>& command : commands) {
        const testing::run_result converted = testing::run_trimbora(dir.path, command);
        EXPECT_LE(converted.status, 1) << converted.output;
        const std::string name = fs::path(command[0]).stem().string() + ".sgy";
        const std::vector<std::int32_t> points = source_points(dir / "line" / name, false);
        EXPECT_FALSE(points.empty()) << name;
        EXPECT_EQ(points, source_points(dir / "out" / name, true)) << name;
    }
}

// A first name the shell would split is quoted as the system's shell takes it, so that the
// command can be typed as printed.
TEST(LineRun, PlanQuotesAFirstNameTheShellWouldSplit) {
    testing::temp_dir dir;
    fs::create_directories(dir / "my line");
    put(dir / "my line" / "1001.dat", shot(4, "0.00025"));
    fs::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");
    const testing::run_result plan =
        testing::run_program(TRIMBORA_LINE_BINARY, dir.path, {"--plan", "my line"});
    EXPECT_EQ(plan.status, 0) << plan.output;
#ifdef _WIN32
    const std::string command = "converter: trimbora \"my line\\1001.dat\" 1 1\n";
#else
    const std::string command = "converter: trimbora 'my line/1001.dat' 1 1\n";
#endif
    EXPECT_NE(plan.output.find(command), std::string::npos) << plan.output;
}

// The dictionary as the converter finds it: none in the current folder refuses the run.
TEST(LineRun, NoDictionaryIsRefusedWithTheConvertersLines) {
    testing::temp_dir dir;
    fs::create_directories(dir / "line");
    put(dir / "line" / "1001.dat", shot(4, "0.00025"));
    const testing::run_result run =
        testing::run_program(TRIMBORA_LINE_BINARY, dir.path, {"-o", "out", "line"});
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.output.find("segy keyword file  SEGYKEYW.ORD  not found. Can not continue\n"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(dir / "out" / "1001.sgy"));
    const testing::run_result given =
        testing::run_program(TRIMBORA_LINE_BINARY, dir.path,
                             {"--dictionary", TRIMBORA_DEFAULT_DICTIONARY, "-o", "out", "line"});
    EXPECT_EQ(given.status, 0) << given.output;
    EXPECT_TRUE(fs::exists(dir / "out" / "1001.sgy"));
}

// Keywords that meet no row are counted in one line that gives the command listing them; that
// command lists each once and writes nothing.
TEST(LineRun, NotesAboutTheDictionaryAreOneLineAndTheirOwnCommand) {
    testing::temp_dir dir;
    fs::create_directories(dir / "my line");
    put(dir / "my line" / "1001.dat", shot(4, "0.00025", {"CLIENT x", "CLIENT y"}));
    testing::write_text(dir / "small.ord", "SAMPLE_INTERVAL 1 59 1000000\n");
    const testing::run_result run = testing::run_program(
        TRIMBORA_LINE_BINARY, dir.path, {"--dictionary", "small.ord", "-o", "out", "my line"});
    EXPECT_EQ(run.status, 0) << run.output;
    // Quoted as the system's shell takes it back.
#ifdef _WIN32
    const std::string command = "trimbora-line --notes --dictionary small.ord -o out \"my line\"";
#else
    const std::string command = "trimbora-line --notes --dictionary small.ord -o out 'my line'";
#endif
    EXPECT_NE(run.output.find("1 notes about the dictionary: " + command + " lists them\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("No match found"), std::string::npos) << run.output;
    fs::remove_all(dir / "out");
    const testing::run_result notes =
        testing::run_program(TRIMBORA_LINE_BINARY, dir.path,
                             {"--notes", "--dictionary", "small.ord", "-o", "out", "my line"});
    EXPECT_EQ(notes.status, 0) << notes.output;
    EXPECT_EQ(notes.output,
              "No match found for CLIENT (2 strings)\n1 keywords meet no row of the dictionary\n");
    EXPECT_FALSE(fs::exists(dir / "out"));
}

}  // namespace
}  // namespace trimbora
