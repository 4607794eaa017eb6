// The converter's "Warning: " lines at the end of its sequence, for values it writes wrong without
// failing: a sample interval trace bytes 117-118 cannot hold, and traces of another sample count
// or interval than the first trace written, which the reel header describes. Each survey runs
// through the built converter and the built trimbora-strings, which must quote the same lines.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "strings_runs.h"

namespace trimbora::testing {
namespace {

constexpr const char* interval_row = "SAMPLE_INTERVAL 1 59 1000000\n";

// A file of the sequence: traces of `samples` samples, each with its SAMPLE_INTERVAL string (none
// when empty), or that string in the file's own block; or a file that is missing or no SEG-2.
struct file_recipe {
    std::size_t samples = 4;
    std::string interval = "0.00025";
    std::size_t traces = 2;
    bool in_file_block = false;
    enum { seg2, missing, not_seg2 } kind = seg2;
};

struct warnings_case {
    const char* name;
    std::vector<file_recipe> files;  // 1001.dat onwards
    std::vector<std::string> warnings;
    int status = 0;
};

void PrintTo(const warnings_case& c, std::ostream* os) {
    *os << c.name;
}

std::string inexact(const std::string& file, const std::string& asked, int stored) {
    return "Warning: " + file + ": sample interval " + asked + " us stored as " +
           std::to_string(stored) + " us (trace bytes 117-118 hold whole microseconds)";
}

std::string differs(const std::string& file, int samples, int interval, int reel_samples,
                    int reel_interval) {
    return "Warning: " + file + ": " + std::to_string(samples) + " samples at " +
           std::to_string(interval) + " us, but the reel header says " +
           std::to_string(reel_samples) + " at " + std::to_string(reel_interval) +
           " us (the first trace written): convert such files separately";
}

void write_survey(const temp_dir& dir, const std::vector<file_recipe>& files) {
    for (std::size_t f = 0; f < files.size(); ++f) {
        const file_recipe& recipe = files[f];
        const auto path = dir / (std::to_string(1001 + f) + ".dat");
        if (recipe.kind == file_recipe::missing) continue;
        if (recipe.kind == file_recipe::not_seg2) {
            write_text(path, "not a recording\n");
            continue;
        }
        seg2_file file;
        const std::string string = "SAMPLE_INTERVAL " + recipe.interval;
        if (recipe.in_file_block && !recipe.interval.empty()) file.strings = {string};
        for (std::size_t t = 0; t < recipe.traces; ++t) {
            file.traces.push_back(int16_trace(std::vector<std::int16_t>(recipe.samples, 1)));
            if (!recipe.in_file_block && !recipe.interval.empty())
                file.traces.back().strings = {string};
        }
        write_bytes(path, build_seg2(file));
    }
}

std::vector<std::string> warning_lines(const std::vector<std::string>& lines) {
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.starts_with("Warning: ")) found.push_back(line);
    return found;
}

class ConversionWarnings : public ::testing::TestWithParam<warnings_case> {};

TEST_P(ConversionWarnings, AreTheLastLinesOfTheRunAndTrimboraStringsQuotesThem) {
    const warnings_case& c = GetParam();
    temp_dir dir;
    write_text(dir / "segykeyw.ord", interval_row);
    write_survey(dir, c.files);
    const std::string count = std::to_string(c.files.size());

    const run_result conversion = run_trimbora(dir.path, {"1001", count});
    EXPECT_EQ(conversion.status, c.status) << conversion.output;
    const std::vector<std::string> lines = lines_of(conversion.output);
    EXPECT_EQ(warning_lines(lines), c.warnings) << conversion.output;
    // Nothing after them.
    ASSERT_GE(lines.size(), c.warnings.size());
    EXPECT_EQ(
        std::vector<std::string>(lines.end() - static_cast<long>(c.warnings.size()), lines.end()),
        c.warnings)
        << conversion.output;

    const run_result report = run_strings(dir.path, {"1001", count});
    EXPECT_EQ(warning_lines(lines_of(report.output)), c.warnings) << report.output;
}

INSTANTIATE_TEST_SUITE_P(
    Surveys, ConversionWarnings,
    ::testing::Values(
        // 62.5 us, as Geode and StrataView lines write it, named once for the whole run.
        warnings_case{"InexactInterval",
                      {{4, "0.0000625"}, {4, "0.0000625"}},
                      {inexact("1001.dat", "62.5", 63)}},
        // The file's strings start every trace of it.
        warnings_case{"InexactIntervalOfTheFileBlock",
                      {{4, "0.00025"}, {4, "6.25E-05", 2, true}},
                      {inexact("1002.dat", "62.5", 63), differs("1002.dat", 4, 63, 4, 250)}},
        warnings_case{"WholeIntervalBeyondTheField",
                      {{4, "0.1"}},
                      {"Warning: 1001.dat: sample interval 100000 us stored as 34464 us (trace "
                       "bytes 117-118 hold 0 to 65535 us)"}},
        // Products whose double precision form falls beside the whole number (0.000251 x 10^6 is
        // 250.99999999999997) draw nothing.
        warnings_case{"ExactIntervalsInAnyWriting",
                      {{4, "0.000251"}, {4, "2.51E-04"}, {4, "+251e-6"}, {4, "0.000251000"}},
                      {}},
        warnings_case{"NoIntervalRowNoIntervalWarning", {{4, ""}, {4, ""}}, {}},
        warnings_case{"MixedSampleCounts",
                      {{12, "0.000125"}, {12, "0.000125"}, {15, "0.001"}, {3, "0.001"}},
                      {differs("1003.dat", 15, 1000, 12, 125)}},
        warnings_case{"MixedThenInexact",
                      {{4, "0.00025"}, {6, "0.00025"}, {4, "0.0000625"}},
                      {differs("1002.dat", 6, 250, 4, 250), inexact("1003.dat", "62.5", 63)}},
        warnings_case{"InexactThenMixed",
                      {{4, "0.0000625"}, {6, "0.0000625"}},
                      {inexact("1001.dat", "62.5", 63), differs("1002.dat", 6, 63, 4, 63)}},
        // A run that skips a missing file still completes its sequence.
        warnings_case{"AfterAMissingFile",
                      {{4, "0.0000625"}, {.kind = file_recipe::missing}, {6, "0.0000625"}},
                      {inexact("1001.dat", "62.5", 63), differs("1003.dat", 6, 63, 4, 63)}},
        // A fatal stop's lines stay last; a run that writes nothing warns of nothing.
        warnings_case{"NoneAfterAFatalStop",
                      {{4, "0.0000625"}, {6, "0.00025"}, {.kind = file_recipe::not_seg2}},
                      {},
                      1},
        warnings_case{"NoneWhenNothingIsConverted",
                      {{.kind = file_recipe::missing}, {4, "0.0000625", 0}},
                      {},
                      8}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trimbora::testing
