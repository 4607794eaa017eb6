// trimbora-line's default output, SEG-Y rev 2.1, read back by the standard's table of the binary
// header (tests/standard/rev2_standard_fields.h) and by the trace header's byte numbers: the
// exact interval and the time basis as the strings give them, the trace count of each output,
// the whole microseconds that rev 1 readers take; --rev1 is the rev 1 copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "../standard/rev2_standard_fields.h"
#include "support/seg2_writer.h"
#include "support/test_files.h"

namespace trimbora {
namespace {

namespace fs = std::filesystem;
using testing::seg2_file;

const fs::path realdata = TRIMBORA_REALDATA_DIR;

using testing::realdata_required;

const testing::standard_field& field(std::size_t first) {
    for (const testing::standard_field& f : testing::rev2_binary_fields)
        if (f.first == first) return f;
    throw std::logic_error("no such rev 2.1 field");
}

double rev2(const std::vector<unsigned char>& file, std::size_t first) {
    return testing::value_of(file, field(first));
}

std::uint64_t be(const std::vector<unsigned char>& file, std::size_t first, std::size_t bytes) {
    return testing::big_endian(file, first, first + bytes - 1);
}

// Trace bytes `first`-`first + 1` of every trace, each as long as its 115-116 say.
std::vector<std::uint64_t> every_trace(const std::vector<unsigned char>& file, std::size_t first) {
    std::vector<std::uint64_t> values;
    std::size_t at = 3600;
    while (at + 240 <= file.size()) {
        values.push_back(be(file, at + first, 2));
        at += 240 + 4 * be(file, at + 115, 2);
    }
    EXPECT_EQ(at, file.size());
    return values;
}

seg2_file shot(const std::string& interval, std::vector<std::string> more = {}) {
    seg2_file file;
    file.strings = {"SAMPLE_INTERVAL " + interval};
    for (const std::string& s : more)
        file.strings.push_back(s);
    for (int t = 1; t <= 3; ++t)
        file.traces.push_back(testing::int32_trace(std::vector<std::int32_t>(5, t)));
    return file;
}

struct fixture_case {
    const char* name;
    std::vector<std::string> strings;  // file strings beside SAMPLE_INTERVAL
    std::string interval;
    double exact;          // 3273-3280
    std::uint16_t whole;   // 3217-3218 and every trace's 117-118
    std::uint16_t basis;   // 3511-3512 and every trace's 167-168
    const char* fallback;  // the interval the report says rev 1 readers do not see; none: ""
};

// The example dictionary's ACQUISITION_TIME row (hour, minute, second in 161-166) meets every
// string whose keyword begins so: the last of them decides the time basis.
const fixture_case fixture_cases[] = {
    {"NotWholeMicroseconds", {}, "0.0000625", 62.5, 63, 0, "62.5"},
    {"ThirtyTwoKilohertz", {}, "0.00003125", 31.25, 31, 0, "31.25"},
    {"WholeMicroseconds", {}, "0.00025", 250, 250, 0, ""},
    {"TimeInUtc", {"ACQUISITION_TIME_UTC 09:30:41"}, "0.00025", 250, 250, 4, ""},
    {"LocalTimeAfterUtc",
     {"ACQUISITION_TIME_UTC 09:30:41", "ACQUISITION_TIME 10:30:41"},
     "0.00025",
     250,
     250,
     0,
     ""},
    {"UtcAfterLocalTime",
     {"ACQUISITION_TIME 10:30:41", "ACQUISITION_TIME_UTC 09:30:41"},
     "0.00025",
     250,
     250,
     4,
     ""},
};

class LineRev2 : public ::testing::TestWithParam<fixture_case> {};

TEST_P(LineRev2, HoldsTheStringsExactValuesAndServesRev1Readers) {
    const fixture_case& c = GetParam();
    testing::temp_dir dir;
    fs::create_directories(dir / "line");
    testing::write_bytes(dir / "line" / "1001.dat",
                         testing::build_seg2(shot(c.interval, c.strings)));
    testing::write_bytes(dir / "line" / "1002.dat",
                         testing::build_seg2(shot(c.interval, c.strings)));
    fs::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");
    const testing::run_result run =
        testing::run_program(TRIMBORA_LINE_BINARY, dir.path, {"-o", "out", "line"});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<unsigned char> file = testing::read_bytes(dir / "out" / "1001.sgy");

    EXPECT_EQ(rev2(file, 3501), 2);
    EXPECT_EQ(rev2(file, 3502), 1);
    EXPECT_EQ(rev2(file, 3297), 16909060);
    EXPECT_EQ(rev2(file, 3273), c.exact);
    EXPECT_EQ(rev2(file, 3511), c.basis);
    EXPECT_EQ(rev2(file, 3513), 6);
    EXPECT_EQ(rev2(file, 3521), 3600);
    EXPECT_EQ(be(file, 3217, 2), c.whole);
    EXPECT_EQ(every_trace(file, 117), std::vector<std::uint64_t>(6, c.whole));
    EXPECT_EQ(every_trace(file, 167), std::vector<std::uint64_t>(6, c.basis));

    const std::string said = "interval " + std::string(c.fallback) + " us is " +
                             std::to_string(c.whole) +
                             " in 3217-3218 and 117-118 for rev 1 readers\n";
    EXPECT_EQ(run.output.find(" for rev 1 readers") != std::string::npos, *c.fallback != 0)
        << run.output;
    if (*c.fallback) {
        EXPECT_NE(run.output.find(said), std::string::npos) << said << run.output;
    }

    // --rev1: the rev 1 copy, which knows no exact interval, time basis from UTC, or count.
    const testing::run_result rev1 =
        testing::run_program(TRIMBORA_LINE_BINARY, dir.path, {"--rev1", "-o", "rev1", "line"});
    ASSERT_EQ(rev1.status, 0) << rev1.output;
    const std::vector<unsigned char> old = testing::read_bytes(dir / "rev1" / "1001.sgy");
    EXPECT_EQ(be(old, 3501, 2), 0x0100u);
    EXPECT_EQ(rev2(old, 3273), 0);
    EXPECT_EQ(rev2(old, 3513), 0);
    EXPECT_EQ(every_trace(old, 167), std::vector<std::uint64_t>(6, 0));
    EXPECT_EQ(every_trace(old, 117), std::vector<std::uint64_t>(6, c.whole));
    EXPECT_EQ(rev1.output.find(" for rev 1 readers"), std::string::npos) << rev1.output;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LineRev2, ::testing::ValuesIn(fixture_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each output of a line counts its own traces, and each its own exact interval.
TEST(LineRev2Outputs, EachOutputHoldsItsOwnCountAndInterval) {
    testing::temp_dir dir;
    fs::create_directories(dir / "line");
    testing::write_bytes(dir / "line" / "1001.dat", testing::build_seg2(shot("0.0000625")));
    testing::write_bytes(dir / "line" / "1002.dat", testing::build_seg2(shot("0.0000625")));
    seg2_file other = shot("0.00025");
    other.traces.pop_back();
    testing::write_bytes(dir / "line" / "1003.dat", testing::build_seg2(other));
    fs::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");
    const testing::run_result run =
        testing::run_program(TRIMBORA_LINE_BINARY, dir.path, {"-o", "out", "line"});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<unsigned char> first = testing::read_bytes(dir / "out" / "1001.sgy");
    const std::vector<unsigned char> second = testing::read_bytes(dir / "out" / "1003.sgy");
    EXPECT_EQ(rev2(first, 3513), 6);
    EXPECT_EQ(rev2(first, 3273), 62.5);
    EXPECT_EQ(rev2(second, 3513), 2);
    EXPECT_EQ(rev2(second, 3273), 250);
}

struct real_case {
    const char* name;
    std::string input;       // folder or file under realdata
    std::string dictionary;  // empty: the example dictionary
    std::string output;
    double exact;
    std::uint16_t whole;
    std::uint16_t basis;
};

// The dated DMT file's clock strings; the last of them that writes the time of day is
// ACQUISITION_TIME_MICROSECONDS_UTC, taken here as the second of the minute.
const char* dmt_dictionary =
    "SAMPLE_INTERVAL 1 59 1000000\n"
    "ACQUISITION_TIME_UTC 5 0 1 81 82 83\n"
    "ACQUISITION_TIME_MICROSECONDS_UTC 1 83 0.000001\n";

TEST(LineRev2RealLines, HoldTheExactIntervalAndTheUtcTimeBasis) {
    const real_case cases[] = {
        {"geode-2019", "geode-2019", "", "101.sgy", 62.5, 63, 0},
        {"strataview-1996", "strataview-1996", "", "1000.sgy", 62.5, 63, 0},
        {"geode-2013", "geode-2013", "", "2001.sgy", 125, 125, 0},
        {"dated DMT", "20130107_103041000.CET.3c.cont.0.seg2", dmt_dictionary,
         "20130107_103041000.sgy", 1000, 1000, 4},
    };
    for (const real_case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!fs::exists(realdata / c.input)) {
            if (realdata_required()) ADD_FAILURE() << "missing " << realdata / c.input;
            continue;
        }
        testing::temp_dir dir;
        if (c.dictionary.empty())
            fs::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");
        else
            testing::write_text(dir / "segykeyw.ord", c.dictionary);
        const testing::run_result run = testing::run_program(
            TRIMBORA_LINE_BINARY, dir.path, {"-o", "out", (realdata / c.input).string()});
        ASSERT_EQ(run.status, 0) << run.output;
        const std::vector<unsigned char> file = testing::read_bytes(dir / "out" / c.output);
        EXPECT_EQ(rev2(file, 3273), c.exact);
        EXPECT_EQ(be(file, 3217, 2), c.whole);
        const std::vector<std::uint64_t> intervals = every_trace(file, 117);
        EXPECT_EQ(intervals, std::vector<std::uint64_t>(intervals.size(), c.whole));
        EXPECT_EQ(rev2(file, 3513), static_cast<double>(intervals.size()));
        EXPECT_EQ(rev2(file, 3511), c.basis);
        EXPECT_EQ(every_trace(file, 167), std::vector<std::uint64_t>(intervals.size(), c.basis));
    }
}

}  // namespace
}  // namespace trimbora
