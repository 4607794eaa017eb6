// trimbora-look --qc over every shared real line (../shared/realdata) as trimbora-line writes it:
// QC on the standard copy's descaled IBM samples finds exactly what it finds on the recorder's
// counts, the faults the lines' pictures show and nothing else, and the picture shades them. In
// CI (CI=true or TRIMBORA_REQUIRE_REALDATA set) a missing folder fails the test, naming the
// path; elsewhere the test skips with that path.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "look/look_run.h"
#include "look/png_view.h"
#include "picture/draw_record.h"
#include "picture/qc_marks.h"
#include "picture/read_records.h"
#include "picture/record_checks.h"
#include "support/test_files.h"

namespace trimbora::testing {
namespace {

const std::filesystem::path realdata = TRIMBORA_REALDATA_DIR;

using qc::trace_flag;
using flags_by_channel = std::map<std::int32_t, std::vector<trace_flag>>;

struct line_case {
    std::string folder;
    std::vector<qc::line_fault> faults;
    std::map<std::size_t, flags_by_channel> record_flags;  // by record, the line's faults aside
    std::vector<std::size_t> bad_records;
};

void PrintTo(const line_case& c, std::ostream* os) {
    *os << c.folder;
}

using enum trace_flag;

// What the QC layer's own test of these lines expects of their counts.
const line_case line_cases[] = {
    {"geode-2013", {}, {}, {}},
    {"strataview-1996", {}, {}, {}},
    {"strataviewx-2017", {}, {{0, {{7, {wild}}, {37, {weak}}, {41, {wild}}, {46, {wild}}}}}, {0}},
    {"geode-2019-ph5", {{20, weak}}, {}, {}},
    {"geode-2019", {}, {}, {}},
    {"summit-2021", {}, {}, {}},
};

class RealLinesLook : public ::testing::TestWithParam<line_case> {};

TEST_P(RealLinesLook, MarkExactlyTheFaultsTheirPicturesShow) {
    const line_case& c = GetParam();
    const std::filesystem::path folder = realdata / c.folder;
    if (!std::filesystem::is_directory(folder)) {
        if (realdata_required()) FAIL() << "no " << folder;
        GTEST_SKIP() << "no " << folder;
    }
    temp_dir dir;
    const run_result line =
        run_program(TRIMBORA_LINE_BINARY, dir.path,
                    {"--dictionary", TRIMBORA_DEFAULT_DICTIONARY, "-o", "out", folder.string()});
    ASSERT_EQ(line.status, 0) << line.errors;
    std::vector<std::filesystem::path> outputs;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "out"))
        if (entry.path().extension() == ".sgy") outputs.push_back(entry.path());
    ASSERT_EQ(outputs.size(), 1u);

    segy::segy_reader reader;
    look::file_records found = look::read_records(reader, outputs[0].string(), {});
    ASSERT_FALSE(found.cut);
    const look::file_check checks =
        look::check_records(reader, found.records, qc::thresholds{}, look::record_sample_limit);
    std::map<std::size_t, flags_by_channel> flags;
    std::vector<std::size_t> bad_records;
    ASSERT_EQ(checks.records.size(), found.records.size());
    for (std::size_t n = 0; n < checks.records.size(); ++n) {
        const look::record_check& check = checks.records[n];
        ASSERT_TRUE(check.measured);
        EXPECT_FALSE(check.misfire) << n;
        if (check.bad) bad_records.push_back(n);
        for (const qc::trace_result& t : check.found.traces)
            for (std::size_t f = 0; f < qc::trace_flag_count; ++f) {
                const qc::line_fault fault{t.channel, static_cast<trace_flag>(f)};
                if (t.flags.has(fault.flag) &&
                    std::find(checks.line_faults.begin(), checks.line_faults.end(), fault) ==
                        checks.line_faults.end())
                    flags[n][t.channel].push_back(fault.flag);
            }
    }
    EXPECT_EQ(checks.line_faults, c.faults);
    EXPECT_EQ(flags, c.record_flags);
    EXPECT_EQ(bad_records, c.bad_records);

    // The program's pictures: each flagged trace drawn in its kind's colours, the line's faults
    // included, and no other trace shaded.
    const run_result look = run_program(TRIMBORA_LOOK_BINARY, dir.path,
                                        {outputs[0].string(), "--qc", "-o", "pictures"});
    ASSERT_EQ(look.status, 0) << look.errors;
    EXPECT_EQ(look.errors, "");
    for (std::size_t n = 0; n < found.records.size(); ++n) {
        look::record& r = found.records[n];
        look::read_samples(reader, r);
        const look::geometry g = look::draw_record(r, "", {}).where;
        const png_view v(dir / "pictures" / look::picture_name(outputs[0], r.number));
        const std::vector<look::trace_mark> marks = look::trace_marks(r, checks.records[n]);
        for (std::size_t i = 0; i < r.traces.size(); ++i) {
            // Rows of the trace's column showing its mark's shade or its wiggle in the mark's
            // ink, and rows showing any kind's shade.
            int own = 0, any = 0, rows = 0;
            const int left = static_cast<int>(g.x_of_trace(i) - g.trace_width / 2 + 1);
            const int right = static_cast<int>(g.x_of_trace(i) + g.trace_width / 2 - 1);
            for (int y = int(g.plot_top) + 2; y < int(g.plot_top + g.plot_height) - 2; ++y) {
                bool own_shade = false, any_shade = false;
                for (int x = left; x < right; ++x) {
                    own_shade = own_shade || (marks[i].marked && (v.shows(x, y, marks[i].shade) ||
                                                                  v.shows(x, y, marks[i].ink)));
                    for (const trace_flag k : look::flags_in_order)
                        any_shade = any_shade || v.shows(x, y, look::mark_of(k).shade);
                }
                ++rows, own += own_shade, any += any_shade;
            }
            SCOPED_TRACE("record " + std::to_string(r.number) + " channel " +
                         std::to_string(r.traces[i].channel));
            if (marks[i].marked)
                EXPECT_GT(own, rows * 3 / 4);
            else
                EXPECT_EQ(any, 0);
        }
        look::release_samples(r);
    }
}

INSTANTIATE_TEST_SUITE_P(Shared, RealLinesLook, ::testing::ValuesIn(line_cases),
                         [](const auto& info) {
                             std::string name;
                             for (const char ch : info.param.folder)
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             return name;
                         });

}  // namespace
}  // namespace trimbora::testing
