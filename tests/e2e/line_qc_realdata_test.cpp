// trimbora-line --qc over every shared real line (../shared/realdata), with the default
// thresholds: the faults the lines' pictures show and nothing else (the measures' own test,
// tests/qc/realdata_lines_test.cpp, names them), said as the report says them; trimbora-show --qc
// on each output says the same of its records. In CI (CI=true or TRIMBORA_REQUIRE_REALDATA set)
// a missing line fails the test; elsewhere it skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_files.h"

namespace trimbora {
namespace {

namespace fs = std::filesystem;

const fs::path realdata = TRIMBORA_REALDATA_DIR;

using testing::realdata_required;

struct real_line {
    const char* input;   // a folder or a file under realdata
    const char* output;  // its one output, under out/
    std::vector<std::string> said;
};

std::string clean(const std::string& file, const std::string& ffid, int traces) {
    return "QC " + file + " FFID " + ffid + ": " + std::to_string(traces) +
           " seismic traces: clean";
}

const real_line real_lines[] = {
    {"20130107_103041000.CET.3c.cont.0.seg2",
     "20130107_103041000.sgy",
     {clean("20130107_103041000.CET.3c.cont.0.seg2", "1", 3),
      "QC summary: 1 record, 0 bad, 0 misfires, 0 line faults, 0 line findings"}},
    {"20180307_031245000.0.seg2",
     "20180307_031245000.sgy",
     {"QC 20180307_031245000.0.seg2 FFID 1: 1 seismic trace: clean",
      "QC summary: 1 record, 0 bad, 0 misfires, 0 line faults, 0 line findings"}},
    {"geode-2013",
     "2001.sgy",
     {clean("2001.dat", "2001", 24), clean("2002.dat", "2002", 24), clean("2003.dat", "2003", 24),
      clean("2004.dat", "2004", 24), clean("2005.dat", "2005", 24),
      "QC summary: 5 records, 0 bad, 0 misfires, 0 line faults, 0 line findings"}},
    // The recorder's numbers skip 1001 and 1007: those files are not in the line.
    {"strataview-1996",
     "1000.sgy",
     {clean("1000.DAT", "1000", 24), clean("1002.DAT", "1002", 24), clean("1003.DAT", "1003", 24),
      clean("1004.DAT", "1004", 24), clean("1005.DAT", "1005", 24), clean("1006.DAT", "1006", 24),
      clean("1008.DAT", "1008", 24), "QC line: FFID 1001 missing between 1000.DAT and 1002.DAT",
      "QC line: FFID 1007 missing between 1006.DAT and 1008.DAT",
      "QC summary: 7 records, 0 bad, 0 misfires, 0 line faults, 2 line findings"}},
    // Channels 7, 41 and 46 ring (46 at full scale all through), 37 is flat.
    {"strataviewx-2017",
     "15001.sgy",
     {"QC 15001.dat FFID 15001: 60 seismic traces, weak 37, wild 7 41 46: bad",
      "QC summary: 1 record, 1 bad, 0 misfires, 0 line faults, 0 line findings"}},
    // Channel 20 holds no arrival in either shot.
    {"geode-2019-ph5",
     "1007.sgy",
     {clean("1007.dat", "1007", 48), clean("1008.dat", "1008", 48),
      "QC line fault: channel 20 weak in every record",
      "QC summary: 2 records, 0 bad, 0 misfires, 1 line fault, 0 line findings"}},
    {"geode-2019",
     "101.sgy",
     {clean("101.dat", "101", 24), clean("102.dat", "102", 24), clean("103.dat", "103", 24),
      clean("104.dat", "104", 24), clean("105.dat", "105", 24), clean("106.dat", "106", 24),
      clean("107.dat", "107", 24), clean("108.dat", "108", 24), clean("109.dat", "109", 24),
      "QC summary: 9 records, 0 bad, 0 misfires, 0 line faults, 0 line findings"}},
    // DMT SUMMIT: no channel is all zero, nor dead by the RMS rule, in any of the three shots.
    {"summit-2021",
     "Shot_01001.sgy",
     {clean("Shot_01001.sg2", "1001", 48), clean("Shot_01002.sg2", "1002", 48),
      clean("Shot_01003.sg2", "1003", 48),
      "QC summary: 3 records, 0 bad, 0 misfires, 0 line faults, 0 line findings"}},
};

void PrintTo(const real_line& line, std::ostream* os) {
    *os << line.input;
}

std::vector<std::string> qc_lines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("QC ") && !line.starts_with("QC thresholds:")) lines.push_back(line);
    return lines;
}

// What a record line says from " FFID" on; line faults as they are; line checks left out (they
// name records by their files).
std::vector<std::string> said_alike(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        if (line.starts_with("QC line:")) continue;
        const std::size_t at = line.find(" FFID ");
        kept.push_back(at == std::string::npos ? line : line.substr(at));
    }
    return kept;
}

class RealLinesQc : public ::testing::TestWithParam<real_line> {};

TEST_P(RealLinesQc, SayExactlyTheFaultsTheirPicturesShow) {
    const real_line& c = GetParam();
    const fs::path input = realdata / c.input;
    if (!fs::exists(input)) {
        if (realdata_required()) FAIL() << "no " << input;
        GTEST_SKIP() << "no " << input;
    }
    testing::temp_dir dir;
    fs::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");
    const testing::run_result line = testing::run_program(
        TRIMBORA_LINE_BINARY, dir.path, {"--qc", "-o", "out", testing::utf8_of(input)});
    EXPECT_EQ(line.status, 0) << line.output;
    EXPECT_EQ(qc_lines(line.output), c.said) << line.output;

    const testing::run_result show = testing::run_program(
        TRIMBORA_SHOW_BINARY, dir.path, {"--qc", testing::utf8_of(dir / "out" / c.output)});
    EXPECT_EQ(show.status, 0) << show.errors;
    EXPECT_EQ(said_alike(qc_lines(show.output)), said_alike(c.said)) << show.output;
}

INSTANTIATE_TEST_SUITE_P(Shared, RealLinesQc, ::testing::ValuesIn(real_lines),
                         [](const auto& info) {
                             std::string name;
                             for (const char ch : std::string(info.param.input))
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             return name;
                         });

}  // namespace
}  // namespace trimbora
