// The small decisions behind a picture: the clip level, the title's date, the grouping of traces
// into records, the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "look/command_line.h"
#include "picture/gain.h"
#include "picture/gather.h"
#include "picture/title.h"

namespace trimbora::testing {
namespace {

// Checks the pure decisions that come before a picture is drawn, with plain values in and plain
// values out, no files or drawing. Most checks are tables: a struct holds one case, an empty
// parameterised fixture carries it, and a single test body runs once per row. Where a table would
// not fit, separate tests build traces and records by hand, and the level check compares against a
// full sort of the same values. Each test makes its own data, so they share no state and can run
// in any order.
struct clip_case {
    const char* name;
    std::vector<float> values;
    double percentile;
    float level;
};

class ClipTest : public ::testing::TestWithParam<clip_case> {};

TEST_P(ClipTest, IsTheMagnitudeAtThePercentileOrTheLargest) {
    // Exact equality is meant: the level is one of the input magnitudes, never a value
    // interpolated between two of them.
    EXPECT_EQ(look::clip_level(GetParam().values, GetParam().percentile), GetParam().level);
}

// Runs downwards from 100, so position and rank differ: for percentile 99 the rank is 99, while
// the 99th element as given is 2.
std::vector<float> one_to_hundred(float sign = 1) {
    std::vector<float> v;
    for (int i = 100; i >= 1; --i)
        v.push_back(sign * float(i));
    return v;
}

// With 999 zeros and one spike, rank 990 at percentile 99 is still a zero. The expected level is
// then the largest magnitude, 3 for a spike of -3, while a record of zeros alone stays at 0.
std::vector<float> zeros_and(float spike) {
    std::vector<float> v(999, 0.0f);
    v.push_back(spike);
    return v;
}

constexpr float inf = std::numeric_limits<float>::infinity();

// The last argument names each test after its case, so names must be unique and keep to letters,
// digits and underscores. In the non-finite case only 1, 2 and 4 count, which makes 4 the value at
// percentile 100.
INSTANTIATE_TEST_SUITE_P(
    Levels, ClipTest,
    ::testing::Values(clip_case{"ninety_ninth", one_to_hundred(), 99, 99},
                      clip_case{"magnitudes", one_to_hundred(-1), 99, 99},
                      clip_case{"hundredth_is_largest", one_to_hundred(), 100, 100},
                      clip_case{"median", one_to_hundred(), 50, 50},
                      clip_case{"zero_falls_back_to_largest", zeros_and(-3), 99, 3},
                      clip_case{"non_finite_ignored", {1, 2, inf, -inf, std::nanf(""), 4}, 100, 4},
                      clip_case{"nothing", {}, 99, 0}, clip_case{"all_zero", {0, 0, 0}, 99, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The level is the value of its rank in the sorted magnitudes, on a record's many values too:
// repeated ones, values on both sides of a power of two, tiny (subnormal) ones, at several
// percentiles.
TEST(ClipLevel, IsTheValueOfItsRankInTheSortedMagnitudes) {
    std::vector<float> values;
    std::uint32_t state = 99;
    for (int i = 0; i < 300000; ++i) {
        // Unsigned arithmetic wraps modulo 2 to the 32, and the fixed start gives the same values
        // on every run.
        state = state * 1664525u + 1013904223u;
        // The shift leaves 24 bits, as many as a float holds exactly, so v lies in [0, 1) without
        // rounding.
        const float v = static_cast<float>(state >> 8) / 16777216.0f;
        // Every seventh value is the repeated 0.5, and the remaining multiples of 11 become
        // negative subnormals. Of the rest, odd positions give v below 1 and even ones reach
        // towards -2, so magnitudes fall on both sides of 1.
        values.push_back(i % 7 == 0 ? 0.5f : i % 11 == 0 ? -1e-40f * v : (i % 2 ? v : -2 * v));
    }
    std::vector<float> sorted;
    for (float v : values)
        sorted.push_back(std::fabs(v));
    std::sort(sorted.begin(), sorted.end());
    for (double percentile : {0.0, 1.0, 14.3, 50.0, 99.0, 99.9, 100.0}) {
        // The rank counts from 1: percentile 50 of 300000 values is rank 150000, at index 149999.
        // Percentile 0 gives rank 0, which has no index before it and so takes the smallest
        // magnitude.
        const auto rank = static_cast<std::size_t>(std::ceil(percentile / 100.0 * sorted.size()));
        EXPECT_EQ(look::clip_level(values, percentile), sorted[rank == 0 ? 0 : rank - 1])
            << percentile << " %";
    }
}

TEST(ClipLevels, RecordGainIsOneLevelForEveryLiveTraceDeadOnesGetNone) {
    look::record r{1, {}};
    // The last sample of each trace is its peak exactly, since i is then 100, so percentile 100
    // must return 1 and 8 without rounding. The third trace has a live code but holds only zeros,
    // and gets level 0 in both modes.
    for (float peak : {1.0f, 8.0f, 0.0f}) {
        look::trace t;
        t.identification = 1;
        for (int i = 1; i <= 100; ++i)
            t.samples.push_back(peak * float(i) / 100);
        r.traces.push_back(t);
    }
    // The copy holds the same samples as the trace with peak 8, so its code alone accounts for its
    // level of 0.
    r.traces.push_back(r.traces[1]);
    r.traces[3].identification = 2;  // dead by its code, whatever it holds
    EXPECT_EQ(look::clip_levels(r, look::gain_mode::record, 100), (std::vector<float>{8, 8, 0, 0}));
    EXPECT_EQ(look::clip_levels(r, look::gain_mode::trace, 100), (std::vector<float>{1, 8, 0, 0}));
}

struct time_case {
    std::int16_t year, day, hour, minute, second;
    const char* text;
};

class RecordingTimeTest : public ::testing::TestWithParam<time_case> {};

TEST_P(RecordingTimeTest, ShowsTheHeadersDateWithItsCalendarDay) {
    look::trace t;
    t.year = GetParam().year, t.day = GetParam().day, t.hour = GetParam().hour;
    t.minute = GetParam().minute, t.second = GetParam().second;
    EXPECT_EQ(look::recording_time(t), GetParam().text);
}

// Day 72 is 12 March in leap year 1996 (72 - 31 - 29) but 13 March in 1997 (72 - 31 - 28). 2000 is
// a leap year and 1900 is not, so day 366 of 1900 has no calendar day and the bracketed part is
// left out, as for day 0. These cases are named by position, so inserting one renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(
    Dates, RecordingTimeTest,
    ::testing::Values(time_case{1996, 72, 10, 23, 11, "1996 day 072 (12 Mar) 10:23:11"},
                      time_case{1997, 72, 0, 0, 5, "1997 day 072 (13 Mar) 00:00:05"},
                      time_case{2000, 60, 23, 59, 59, "2000 day 060 (29 Feb) 23:59:59"},
                      time_case{1900, 366, 1, 2, 3, "1900 day 366 01:02:03"},
                      time_case{2013, 0, 10, 30, 41, "2013 day 000 10:30:41"},
                      time_case{0, 0, 0, 0, 0, "no date"}));

TEST(RecordTitle, NamesFileRecordSourcePointDateAndTraces) {
    // The record number differs from the file name on purpose: the title must take it from the
    // record. Source point and date are set on the first trace alone, and the title shows them.
    look::record r{1003, {look::trace{}, look::trace{}}};
    r.traces[0].source_point = 3, r.traces[0].year = 1996, r.traces[0].day = 72;
    EXPECT_EQ(look::record_title("1001.sgy", r),
              "1001.sgy   record 1003   source point 3   1996 day 072 (12 Mar) 00:00:00   2 "
              "traces");
}

TEST(GroupByRecord, GathersEachRecordsTracesInFileOrder) {
    std::vector<look::trace> traces;
    // Record 7 comes back after record 3 has begun, so grouping only neighbouring traces would
    // give too many records.
    for (auto [record, channel] :
         std::vector<std::pair<int, int>>{{7, 1}, {7, 2}, {3, 1}, {7, 3}, {3, 2}, {-1, 1}}) {
        look::trace t;
        t.record = record, t.channel = channel;
        traces.push_back(t);
    }
    const auto records = look::group_by_record(traces);
    ASSERT_EQ(records.size(), 3u);
    std::vector<std::pair<int, std::vector<int>>> seen;
    for (const auto& r : records) {
        std::vector<int> channels;
        for (const auto& t : r.traces)
            channels.push_back(t.channel);
        seen.emplace_back(r.number, channels);
    }
    // Records stand in order of first appearance, 7, 3, -1, not sorted by number, and a negative
    // number is a record like the others.
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::vector<int>>>{
                        {7, {1, 2, 3}}, {3, {1, 2}}, {-1, {1}}}));
}

struct command_case {
    std::vector<std::string> arguments;
    const char* error;  // empty when the arguments make a command
};

class CommandLineTest : public ::testing::TestWithParam<command_case> {};

TEST_P(CommandLineTest, RefusesWhatMakesNoCommand) {
    EXPECT_EQ(look::parse_command_line(GetParam().arguments).error, GetParam().error);
}

// Numeric limits are tried just outside the range, such as 101 for a percentile or 20001 for a
// height. The texts inf and nan are refused although common number parsers accept them, and a
// threshold is refused unless --qc is given too. Each message repeats the offending value in
// quotes, so changing its wording means changing these rows.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    ::testing::Values(
        command_case{{}, "missing FILE.sgy"},
        command_case{{"a.sgy", "b.sgy"}, "too many names: FILE.sgy only"},
        command_case{{"a.sgy", "-o", ""}, "-o takes a folder name, not \"\""},
        command_case{{"a.sgy", "--record"}, "--record needs a value"},
        command_case{{"a.sgy", "--record", "10x"}, "--record takes record numbers, not \"10x\""},
        command_case{{"a.sgy", "--record", "1,,2"}, "--record takes record numbers, not \"1,,2\""},
        command_case{{"a.sgy", "--gain", "shot"}, "--gain is record or trace, not \"shot\""},
        command_case{{"a.sgy", "--clip", "101"},
                     "--clip takes a percentile from 0 to 100, not \"101\""},
        command_case{{"a.sgy", "--trace-width", "0"},
                     "--trace-width takes 1 to 400 pixels, not \"0\""},
        command_case{{"a.sgy", "--height", "20001"},
                     "--height takes 50 to 20000 pixels, not \"20001\""},
        command_case{{"a.sgy", "--size"}, "unknown option --size"},
        command_case{{"a.sgy", "--tmax"}, "--tmax needs a value"},
        command_case{{"a.sgy", "--tmax", "0"},
                     "--tmax takes a positive number of seconds, not \"0\""},
        command_case{{"a.sgy", "--tmax", "-1.5"},
                     "--tmax takes a positive number of seconds, not \"-1.5\""},
        command_case{{"a.sgy", "--tmax", "1s"},
                     "--tmax takes a positive number of seconds, not \"1s\""},
        command_case{{"a.sgy", "--tmax", ""},
                     "--tmax takes a positive number of seconds, not \"\""},
        command_case{{"a.sgy", "--tmax", "inf"},
                     "--tmax takes a positive number of seconds, not \"inf\""},
        command_case{{"a.sgy", "--tmax", "nan"},
                     "--tmax takes a positive number of seconds, not \"nan\""},
        command_case{{"a.sgy", "--qc", "--tmax", "0.001"}, ""},
        command_case{{"a.sgy", "--qc-weak", "0.5"}, "--qc-weak is a threshold of --qc"},
        command_case{{"a.sgy", "--qc", "--qc-weak", "0"},
                     "--qc-weak needs a positive number, not \"0\""},
        command_case{{"a.sgy", "--qc", "--qc-bad-traces", "1.5"},
                     "--qc-bad-traces needs a whole number from 1, not \"1.5\""},
        command_case{{"a.sgy", "--qc", "--qc-dead"}, "--qc-dead needs a value"},
        command_case{{"a.sgy", "--record", "1001,-3", "-o", "out", "--gain", "trace", "--clip",
                      "97.5", "--trace-width", "12", "--height", "400"},
                     ""}));

TEST(CommandLine, TakesEveryOption) {
    // The file name stands between options, and --record comes twice: its lists add up in the
    // order given, to 1001, -3, 7.
    const auto parsed = look::parse_command_line(
        {"--record", "1001,-3", "a.sgy", "--record", "7", "-o", "out", "--gain", "trace", "--clip",
         "97.5", "--trace-width", "12", "--height", "400", "--tmax", "1.5", "--qc"});
    // Stops here on a refusal, since the fields below would then say nothing useful.
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.what.file, "a.sgy");
    EXPECT_EQ(parsed.what.records, (std::vector<std::int32_t>{1001, -3, 7}));
    EXPECT_EQ(parsed.what.directory, "out");
    EXPECT_EQ(parsed.what.display.gain, look::gain_mode::trace);
    EXPECT_EQ(parsed.what.display.clip_percent, 97.5);
    EXPECT_EQ(parsed.what.display.trace_width, 12);
    EXPECT_EQ(parsed.what.display.plot_height, 400);
    // The option is in seconds and the display limit in milliseconds, so 1.5 becomes 1500.
    EXPECT_EQ(parsed.what.display.until_ms, 1500);
    EXPECT_TRUE(parsed.what.qc);
    // The thresholds as trimbora-line and trimbora-show read them, the last of each.
    const auto limited = look::parse_command_line(
        {"a.sgy", "--qc", "--qc-weak", "0.2", "--qc-bad-traces", "4", "--qc-weak", "0.35"});
    ASSERT_EQ(limited.error, "");
    // A repeated threshold replaces the earlier one, 0.35 over 0.2, unlike --record, which
    // accumulates.
    EXPECT_EQ(limited.what.qc_limits.weak_of_neighbours, 0.35);
    EXPECT_EQ(limited.what.qc_limits.bad_record_traces, 4);
    // Compared with a fresh set of thresholds rather than a number, so a changed default needs no
    // edit here.
    EXPECT_EQ(limited.what.qc_limits.dead_of_record_median, qc::thresholds{}.dead_of_record_median);
    const auto defaults = look::parse_command_line({"a.sgy"}).what;
    EXPECT_EQ(defaults.display.gain, look::gain_mode::record);
    EXPECT_EQ(defaults.display.clip_percent, 99);
    // Zero lies outside the 1 to 400 that --trace-width accepts, so it can only mean that no width
    // was given.
    EXPECT_EQ(defaults.display.trace_width, 0);
    // With no --tmax there is no time limit, a state the option itself cannot ask for because it
    // refuses inf.
    EXPECT_EQ(defaults.display.until_ms, std::numeric_limits<double>::infinity());
    EXPECT_FALSE(defaults.qc);
    EXPECT_TRUE(defaults.records.empty() && defaults.directory.empty());
}

}  // namespace
}  // namespace trimbora::testing
