// trimbora-look --qc on SEG-Y files of shot records with planted faults: each flagged trace shaded
// in its kind's colour and no other, the legend below, the line's faults found over every record
// of the file.
#include <gtest/gtest.h>

#include "words/qc_lines.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "look/look_run.h"
#include "look/png_view.h"
#include "look/segy_of_records.h"
#include "picture/qc_marks.h"
#include "picture/read_records.h"
#include "picture/record_checks.h"
#include "qc/synthetic_records.h"
#include "support/test_files.h"

namespace trimbora::testing {
namespace {

using qc::trace_flag;
using qc::testing::channel;
using qc::testing::clean_record;
using qc::testing::clip;
using qc::testing::scale;
using qc::testing::synthetic_record;
using qc::testing::synthetic_trace;
using qc::testing::zero;

// The synthetic record as a SEG-Y record holds it: receivers 2 m apart at group x, 500 us.
look::record look_record(const synthetic_record& s, std::int32_t number = 1001) {
    look::record r{number, {}};
    for (const synthetic_trace& from : s.traces) {
        look::trace t;
        t.record = number;
        t.channel = from.channel;
        t.identification = static_cast<std::int16_t>(from.trace_id);
        t.group_x = static_cast<std::int32_t>(from.group_x);
        t.delay_ms = static_cast<std::int16_t>(std::lround(s.delay * 1000));
        t.interval_us = static_cast<std::uint16_t>(std::lround(s.sample_interval * 1e6));
        t.samples = from.samples;
        t.count = static_cast<std::uint16_t>(from.samples.size());
        r.traces.push_back(std::move(t));
    }
    return r;
}

void noisy_before(synthetic_trace& trace) {
    for (int i = 0; i < 100; ++i)
        trace.samples[static_cast<std::size_t>(i)] = (i % 2 ? 3000.0f : -3000.0f);
}

// A sweep on an auxiliary trace (id 6), far stronger than any receiver: QC leaves it out.
void add_sweep(synthetic_record& r) {
    synthetic_trace sweep = r.traces[0];
    sweep.channel = 25, sweep.trace_id = 6, sweep.group_x = 0;
    for (std::size_t i = 0; i < sweep.samples.size(); ++i)
        sweep.samples[i] = static_cast<float>(std::round(30000 * std::sin(0.002 * i * i)));
    r.traces.push_back(sweep);
}

struct flagged {
    std::int32_t channel;
    trace_flag kind;
};

struct marks_case {
    const char* name;
    std::function<void(synthetic_record&)> plant;
    std::vector<flagged> expected;  // the traces shaded; every other one stays unshaded
    int pretrigger = 0;
};

void PrintTo(const marks_case& c, std::ostream* os) {
    *os << c.name;
}

// Pixels of `c` in the box [x0, x1) x [y0, y1).
int pixels_of(const png_view& v, look::colour c, double x0, double y0, double x1, double y1) {
    int count = 0;
    for (int y = std::max(0, int(y0)); y < std::min(v.height, int(y1)); ++y)
        for (int x = std::max(0, int(x0)); x < std::min(v.width, int(x1)); ++x)
            count += v.shows(x, y, c);
    return count;
}

struct file_kind {
    platform::byte_order order;
    std::uint16_t format;
};

class MarksTest : public ::testing::TestWithParam<marks_case> {};

// Each planted fault shades its trace in its kind's colour over much of its column and draws
// its wiggle in the kind's ink, no other trace is shaded in any kind's colour, and the legend below
// the traces shows a swatch of each kind found; in trimbora's output and in a big-endian IEEE
// standard copy alike.
TEST_P(MarksTest, ShadesTheFlaggedTracesInTheirKindsColourOnly) {
    const marks_case& c = GetParam();
    synthetic_record s = clean_record(24, 600, c.pretrigger);
    c.plant(s);
    const look::record r = look_record(s);
    for (const file_kind kind : {file_kind{platform::byte_order::little, segy::ibm_format_code},
                                 file_kind{platform::byte_order::big, segy::ieee_format_code}}) {
        temp_dir dir;
        write_file(dir / "1001.sgy", segy_of_records({r}, kind.order, kind.format));
        look::command command;
        command.file = dir / "1001.sgy";
        command.qc = true;
        // Each trace at its own gain, so that even a weak one shows its wiggle's colour.
        command.display.gain = look::gain_mode::trace;
        captured_console out, err;
        ASSERT_EQ(look::run_look(command, out.stream, err.stream), 0) << err.text();
        EXPECT_EQ(err.text(), "");
        const png_view v(dir / "1001.record-1001.png");
        const look::geometry g = look::draw_record(r, "", {}).where;
        const double plot_bottom = g.plot_top + g.plot_height;
        for (std::size_t i = 0; i < r.traces.size(); ++i) {
            const double x0 = g.x_of_trace(i);
            const double left = x0 - g.trace_width / 2 + 2, right = x0 + g.trace_width / 2 - 2;
            const double area = (right - left) * g.plot_height;
            const auto planted =
                std::find_if(c.expected.begin(), c.expected.end(),
                             [&](const flagged& f) { return f.channel == r.traces[i].channel; });
            SCOPED_TRACE("channel " + std::to_string(r.traces[i].channel));
            for (const trace_flag k : look::flags_in_order) {
                const int shaded =
                    pixels_of(v, look::mark_of(k).shade, left, g.plot_top, right, plot_bottom);
                if (planted != c.expected.end() && planted->kind == k)
                    EXPECT_GT(shaded, area / 4) << words::flag_name(k);
                else
                    EXPECT_EQ(shaded, 0) << words::flag_name(k);
            }
            // The wiggle (a dead trace's dashed zero line) in the kind's ink.
            if (planted != c.expected.end()) {
                EXPECT_GT(pixels_of(v, look::mark_of(planted->kind).ink, left, g.plot_top, right,
                                    plot_bottom),
                          100);
            }
        }
        // The legend: its verdict line always, a swatch (shade and ink) of each kind found.
        const double legend_top = plot_bottom + 22;
        EXPECT_GT(v.ink_count(g.plot_left, legend_top, v.width, legend_top + 15), 50);
        for (const trace_flag k : look::flags_in_order) {
            const bool found = std::any_of(c.expected.begin(), c.expected.end(),
                                           [&](const flagged& f) { return f.kind == k; });
            const look::trace_mark mark = look::mark_of(k);
            const int swatch = pixels_of(v, mark.shade, 0, legend_top, v.width, v.height);
            const int ink = pixels_of(v, mark.ink, 0, legend_top, v.width, v.height);
            SCOPED_TRACE(words::flag_name(k));
            if (found) {
                EXPECT_GT(swatch, 60);
                EXPECT_GT(ink, 30);
            } else {
                EXPECT_EQ(swatch, 0);
            }
        }
    }
}

using enum trace_flag;

INSTANTIATE_TEST_SUITE_P(
    PlantedFaults, MarksTest,
    ::testing::Values(
        marks_case{"clean", [](synthetic_record&) {}, {}},
        marks_case{"clean_beside_a_strong_auxiliary_trace", add_sweep, {}},
        marks_case{"dead", [](auto& r) { zero(channel(r, 12)); }, {{12, dead}}},
        marks_case{
            "weak_last_receiver", [](auto& r) { scale(channel(r, 24), 0.04); }, {{24, weak}}},
        marks_case{"wild_first_receiver", [](auto& r) { scale(channel(r, 1), 15); }, {{1, wild}}},
        marks_case{"clipped", [](auto& r) { clip(channel(r, 15)); }, {{15, clipped}}},
        marks_case{"spike", [](auto& r) { channel(r, 4).samples[400] = 20000; }, {{4, spike}}},
        marks_case{"reversed", [](auto& r) { scale(channel(r, 10), -1); }, {{10, reversed}}},
        marks_case{"noisy_before_time_0",
                   [](auto& r) { noisy_before(channel(r, 18)); },
                   {{18, noisy_before_time_zero}},
                   100},
        marks_case{"together",
                   [](auto& r) {
                       zero(channel(r, 1));
                       scale(channel(r, 7), 0.04);
                       clip(channel(r, 15));
                       scale(channel(r, 24), -1);
                       add_sweep(r);
                   },
                   {{1, dead}, {7, weak}, {15, clipped}, {24, reversed}}}),
    [](const auto& info) { return std::string(info.param.name); });

look::record_check check_of(std::vector<std::pair<std::int32_t, std::vector<trace_flag>>> flags) {
    look::record_check check;
    check.measured = true;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        qc::trace_result t;
        t.index = i;
        t.channel = flags[i].first;
        for (const trace_flag f : flags[i].second)
            t.flags.set(f);
        check.found.traces.push_back(t);
    }
    return check;
}

// A trace of several flags takes the first in the legend's order; a trace drawn dead (code 2)
// is dead whatever QC says; a trace QC left out (auxiliary) and one without flags are unmarked.
TEST(TraceMarks, TheFirstFlagInOrderTheDrawnDeadAsDeadNoneForTheOthers) {
    look::record r = look_record(clean_record(5, 50));
    r.traces[3].identification = 2;
    const look::record_check check =
        check_of({{1, {clipped, wild, spike}}, {2, {}}, {3, {reversed, spike}}, {4, {}}});
    const auto marks = look::trace_marks(r, check);
    ASSERT_EQ(marks.size(), 5u);
    EXPECT_EQ(marks[0].shade, look::mark_of(wild).shade);
    EXPECT_FALSE(marks[1].marked);
    EXPECT_EQ(marks[2].shade, look::mark_of(spike).shade);
    EXPECT_EQ(marks[3].shade, look::mark_of(dead).shade);
    EXPECT_FALSE(marks[4].marked);  // not measured: auxiliary
}

// Each kind's colours differ from every other's, and each ink is dark enough to read on white.
TEST(TraceMarks, EveryKindHasItsOwnColoursEachInkReadable) {
    for (const trace_flag a : look::flags_in_order) {
        const look::trace_mark m = look::mark_of(a);
        EXPECT_TRUE(m.marked);
        EXPECT_LT(0.2126 * m.ink.r + 0.7152 * m.ink.g + 0.0722 * m.ink.b, 0.45)
            << words::flag_name(a);
        for (const trace_flag b : look::flags_in_order)
            if (a != b) {
                EXPECT_NE(m.shade, look::mark_of(b).shade);
                EXPECT_NE(m.ink, look::mark_of(b).ink);
            }
    }
    EXPECT_EQ(look::mark_of(dead).shade, (look::colour{1.0, 0.82, 0.82}));
}

struct legend_case {
    const char* name;
    look::record_check check;
    std::vector<qc::line_fault> line_faults;
    std::vector<std::string> rows;
};

class LegendTest : public ::testing::TestWithParam<legend_case> {};

TEST_P(LegendTest, SaysTheVerdictAndEachKindsChannels) {
    const legend_case& c = GetParam();
    const look::record r = look_record(clean_record(24, 50));
    const look::legend key = look::qc_legend(r, c.check, c.line_faults);
    std::vector<std::string> rows;
    for (const look::legend_row& row : key.rows)
        rows.push_back(row.text);
    EXPECT_EQ(rows, c.rows);
    // Every row but the verdict has its kind's swatch.
    for (std::size_t i = 0; i < key.rows.size(); ++i)
        EXPECT_EQ(key.rows[i].swatch.has_value(), i > 0) << i;
}

look::record_check with_verdict(look::record_check check, bool bad, bool misfire) {
    check.bad = bad, check.misfire = misfire;
    return check;
}

look::record_check at_thresholds_given(look::record_check check) {
    check.default_thresholds = false;
    return check;
}

look::record_check too_long() {
    look::record_check check;
    check.samples = 5760000;
    return check;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LegendTest,
    ::testing::Values(
        legend_case{"clean",
                    check_of({{1, {}}, {2, {}}}),
                    {},
                    {"QC with the default thresholds: 2 seismic traces, none flagged"}},
        legend_case{
            "at_thresholds_given",
            at_thresholds_given(check_of({{1, {}}, {2, {weak}}})),
            {},
            {"QC with the thresholds given: 2 seismic traces, 1 flagged", "weak: channel 2"}},
        legend_case{"kinds_in_order_line_faults_apart",
                    with_verdict(check_of({{1, {reversed}},
                                           {2, {dead}},
                                           {3, {dead}},
                                           {4, {}},
                                           {5, {dead, weak}},
                                           {6, {weak}}}),
                                 true, false),
                    {{3, dead}, {5, dead}},
                    {"QC with the default thresholds: 6 seismic traces, 5 flagged; a bad record",
                     "dead: channel 2; channels 3, 5 in every record of the file (a fault of the "
                     "line)",
                     "weak: channels 5, 6", "reversed: channel 1"}},
        legend_case{"only_a_line_fault",
                    with_verdict(check_of({{1, {}}, {2, {weak}}}), false, true),
                    {{2, weak}},
                    {"QC with the default thresholds: 2 seismic traces, 1 flagged; a misfire",
                     "weak: channel 2 in every record of the file (a fault of the line)"}},
        legend_case{"many_channels_shortened",
                    check_of([] {
                        std::vector<std::pair<std::int32_t, std::vector<trace_flag>>> all;
                        for (std::int32_t c = 1; c <= 20; ++c)
                            all.push_back({c, {spike}});
                        return all;
                    }()),
                    {},
                    {"QC with the default thresholds: 20 seismic traces, 20 flagged",
                     "spike: channels 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 and 8 more"}},
        legend_case{"not_measured",
                    too_long(),
                    {},
                    {"QC: not measured, 5760000 samples are more than the 4194304 measured at "
                     "once"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A trace QC leaves out (auxiliary) that is drawn dead is named dead with those QC flags.
TEST(QcLegend, NamesAnAuxiliaryTraceDrawnDeadAmongTheDead) {
    look::record r = look_record(clean_record(3, 50));
    std::fill(r.traces[2].samples.begin(), r.traces[2].samples.end(), 0.0f);
    r.traces[2].identification = 4;
    const look::legend key = look::qc_legend(r, check_of({{1, {dead}}, {2, {}}}), {});
    ASSERT_EQ(key.rows.size(), 2u);
    EXPECT_EQ(key.rows[1].text, "dead: channels 1, 3");
}

// A channel dead in every record of the file is the line's fault, found even when the records
// are checked one at a time; a fault of one record stays that record's, and its verdict.
TEST(CheckRecords, FindsTheLinesFaultsOverEveryRecord) {
    std::vector<look::record> records;
    for (std::int32_t n = 1; n <= 3; ++n) {
        synthetic_record s = clean_record(24, 600, 0, static_cast<unsigned>(n));
        zero(channel(s, 5));
        if (n == 2) zero(channel(s, 9));
        records.push_back(look_record(s, n));
    }
    temp_dir dir;
    write_file(dir / "line.sgy",
               segy_of_records(records, platform::byte_order::big, segy::ibm_format_code));
    segy::segy_reader reader;
    look::file_records found = look::read_records(reader, (dir / "line.sgy").string(), {});
    const look::file_check checks =
        look::check_records(reader, found.records, qc::thresholds{}, look::record_sample_limit);
    EXPECT_EQ(checks.line_faults, (std::vector<qc::line_fault>{{5, dead}}));
    ASSERT_EQ(checks.records.size(), 3u);
    for (std::size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const look::record_check& check = checks.records[n];
        EXPECT_TRUE(check.measured);
        EXPECT_EQ(check.samples, 24u * 600u);
        std::vector<std::int32_t> dead_channels;
        for (const qc::trace_result& t : check.found.traces)
            if (t.flags.has(dead)) dead_channels.push_back(t.channel);
        const std::vector<std::int32_t> expected =
            n == 1 ? std::vector<std::int32_t>{5, 9} : std::vector<std::int32_t>{5};
        EXPECT_EQ(dead_channels, expected);
        // Two dead receivers of 24 make a bad record; one of them the line's, the shot is not.
        EXPECT_EQ(check.found.bad, n == 1);
        EXPECT_FALSE(check.bad);
        // The samples were freed once measured.
        EXPECT_TRUE(found.records[n].traces[0].samples.empty());
    }
}

// A record of more samples than QC measures at once is drawn unmarked, and said so.
TEST(CheckRecords, LeavesARecordOverTheLimitUnmeasured) {
    const look::record r = look_record(clean_record(4, 100));
    temp_dir dir;
    write_file(dir / "1001.sgy",
               segy_of_records({r}, platform::byte_order::little, segy::ibm_format_code));
    segy::segy_reader reader;
    look::file_records found = look::read_records(reader, (dir / "1001.sgy").string(), {});
    const look::file_check checks = look::check_records(reader, found.records, {}, 399);
    ASSERT_EQ(checks.records.size(), 1u);
    EXPECT_FALSE(checks.records[0].measured);
    EXPECT_EQ(checks.records[0].samples, 400u);
    EXPECT_TRUE(checks.records[0].found.traces.empty());
}

// A check at any threshold not QC's default says so, for the legend to say which were used.
TEST(CheckRecords, SaysWhetherItsThresholdsAreTheDefaults) {
    const look::record r = look_record(clean_record(4, 100));
    temp_dir dir;
    write_file(dir / "1001.sgy",
               segy_of_records({r}, platform::byte_order::little, segy::ibm_format_code));
    qc::thresholds weak, counted;
    weak.weak_of_neighbours = 0.5;
    counted.bad_record_traces = 3;
    for (const auto& [limits, defaults] : std::vector<std::pair<qc::thresholds, bool>>{
             {qc::thresholds{}, true}, {weak, false}, {counted, false}}) {
        segy::segy_reader reader;
        look::file_records found = look::read_records(reader, (dir / "1001.sgy").string(), {});
        const look::file_check checks =
            look::check_records(reader, found.records, limits, look::record_sample_limit);
        ASSERT_EQ(checks.records.size(), 1u);
        EXPECT_TRUE(checks.records[0].measured);
        EXPECT_EQ(checks.records[0].default_thresholds, defaults);
    }
}

// --qc with --record: the picture asked for only, its trace in the line's fault colour.
TEST(LookQc, DrawsOnlyTheRecordsAskedForWithTheLinesFaultsMarked) {
    std::vector<look::record> records;
    for (std::int32_t n = 1; n <= 2; ++n) {
        synthetic_record s = clean_record(24, 600, 0, static_cast<unsigned>(n));
        scale(channel(s, 6), 0.04);
        records.push_back(look_record(s, n));
    }
    temp_dir dir;
    write_file(dir / "line.sgy",
               segy_of_records(records, platform::byte_order::little, segy::ibm_format_code));
    look::command command;
    command.file = dir / "line.sgy";
    command.qc = true;
    command.records = {2};
    captured_console out, err;
    EXPECT_EQ(look::run_look(command, out.stream, err.stream), 0);
    EXPECT_EQ(out.text(), (dir / "line.record-2.png").string() + "\n");
    EXPECT_EQ(err.text(), "");
    const png_view v(dir / "line.record-2.png");
    const look::geometry g = look::draw_record(records[1], "", {}).where;
    EXPECT_GT(pixels_of(v, look::mark_of(weak).shade, g.x_of_trace(5) - 10, g.plot_top,
                        g.x_of_trace(5) + 10, g.plot_top + g.plot_height),
              20 * 100);
}

}  // namespace
}  // namespace trimbora::testing
