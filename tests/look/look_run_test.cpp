// Whole runs of trimbora-look in process, on SEG-Y files built byte by byte: which pictures it
// writes, what they show, and what it says about bad input.
#include "look/look_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>

#include "look/messages.h"
#include "look/png_view.h"
#include "look/segy_of_records.h"
#include "look/synthetic_records.h"
#include "picture/draw_record.h"
#include "picture/read_records.h"
#include "picture/title.h"
#include "picture/write_png.h"
#include "support/test_files.h"

namespace trimbora::testing {
namespace {

// What one run left behind: the status run_look returned and the text of each stream, kept apart
// so that a test can demand silence on one and an exact line on the other.
struct run_outcome {
    int status;
    std::string out, err;
};

class LookRunTest : public ::testing::Test {
  protected:
    temp_dir dir;

    std::filesystem::path file(const std::vector<look::record>& records,
                               platform::byte_order order = platform::byte_order::little,
                               std::uint16_t format = segy::ibm_format_code,
                               const std::string& name = "1001.sgy") {
        write_file(dir / name, segy_of_records(records, order, format));
        return dir / name;
    }
    run_outcome run(look::command c) {
        captured_console out, err;
        const int status = look::run_look(c, out.stream, err.stream);
        return {status, out.text(), err.text()};
    }
    run_outcome run(const std::filesystem::path& path, std::vector<std::int32_t> records = {},
                    std::filesystem::path directory = {}) {
        look::command c;
        c.file = path;
        c.records = std::move(records);
        c.directory = std::move(directory);
        return run(c);
    }
    // Every file in `where` (default the test's directory) ending in `suffix`.
    std::set<std::string> files_ending(const std::string& suffix,
                                       std::filesystem::path where = {}) {
        std::set<std::string> names;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(where.empty() ? dir.path : where)) {
            const std::string name = entry.path().filename().string();
            if (name.size() >= suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                names.insert(name);
        }
        return names;
    }
};

// Three records that share the same noise and are told apart by their number and spike: record
// 1002 has its spike on trace index 2 around sample 200. A picture made from the wrong record
// would therefore fail a pixel comparison. The last spike ends at sample 302, inside the 400.
std::vector<look::record> three_shots() {
    std::vector<look::record> records;
    for (std::int32_t n : {1001, 1002, 1003}) {
        look::record r = noise_record(8, 400, 1000, 1.0f / 128, n);
        add_spike(r, static_cast<std::size_t>(n - 1000), 100 * static_cast<std::size_t>(n - 1000));
        r.traces[0].year = 2013, r.traces[0].day = 7, r.traces[0].hour = 10;
        records.push_back(std::move(r));
    }
    return records;
}

// The picture of `r` drawn straight from memory, read back as a PNG.
png_view picture_from_memory(const look::record& r, const std::string& file_name,
                             const look::display_options& options = {}) {
    // A directory apart from the test's own, so that memory.png never turns up in files_ending.
    // The png_view returned holds its own copy of the pixels and does not need the file any more.
    temp_dir scratch;
    const look::picture p = look::draw_record(r, look::record_title(file_name, r), options);
    // write_png reports success as an empty string, so a failure prints its message here.
    EXPECT_EQ(look::write_png(p.surface.get(), scratch / "memory.png"), "");
    return png_view(scratch / "memory.png");
}

struct file_kind {
    platform::byte_order order;
    std::uint16_t format;
};

class FileKindTest : public LookRunTest, public ::testing::WithParamInterface<file_kind> {};

// trimbora's own output and the standard copy in both of its sample formats: one picture per
// record beside the file, each the same, pixel for pixel, as that record drawn from memory.
TEST_P(FileKindTest, DrawsEveryRecordAsItWasWritten) {
    // The pixels can only match if the samples survive the file unchanged. The noise levels and
    // the spike of 1 are exact in both sample formats, so no rounding comes between the two
    // pictures.
    const auto records = three_shots();
    const auto path = file(records, GetParam().order, GetParam().format);
    const run_outcome o = run(path);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    // One line per picture, in the order of the records in the file.
    EXPECT_EQ(o.out, (dir / "1001.record-1001.png").string() + "\n" +
                         (dir / "1001.record-1002.png").string() + "\n" +
                         (dir / "1001.record-1003.png").string() + "\n");
    for (const look::record& r : records) {
        const png_view drawn(dir / look::picture_name(path, r.number));
        // The title is made from the bare file name, without the directory, so that it agrees with
        // the one the run makes.
        const png_view expected = picture_from_memory(r, "1001.sgy");
        // A different size ends the test here, before the pixels are compared.
        ASSERT_EQ(drawn.width, expected.width);
        ASSERT_EQ(drawn.height, expected.height);
        EXPECT_TRUE(drawn.pixels == expected.pixels) << "record " << r.number;
    }
}

// A rev 2 file of another program, with an extended text header and a trace header extension
// after every trace header: drawn as the same records, the extensions not taken for samples.
TEST_F(LookRunTest, DrawsARev2FileWithExtendedHeadersAsItsRecords) {
    const auto records = three_shots();
    segy_builder rev1{platform::byte_order::big,
                      segy_of_records(records, platform::byte_order::big, segy::ieee_format_code)};
    write_file(dir / "1001.sgy", with_rev2_layout(rev1, 1, 1).bytes);
    const run_outcome o = run(dir / "1001.sgy");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    for (const look::record& r : records) {
        const png_view drawn(dir / look::picture_name(dir / "1001.sgy", r.number));
        const png_view expected = picture_from_memory(r, "1001.sgy");
        ASSERT_EQ(drawn.width, expected.width);
        ASSERT_EQ(drawn.height, expected.height);
        EXPECT_TRUE(drawn.pixels == expected.pixels) << "record " << r.number;
    }
}

INSTANTIATE_TEST_SUITE_P(
    OutputAndStandardCopy, FileKindTest,
    ::testing::Values(file_kind{platform::byte_order::little, segy::ibm_format_code},
                      file_kind{platform::byte_order::big, segy::ibm_format_code},
                      file_kind{platform::byte_order::big, segy::ieee_format_code}));

TEST_F(LookRunTest, WritesExactlyTheRecordsAskedForIntoTheDirectoryAskedFor) {
    const auto path = file(three_shots());
    // The numbers are out of order and 1003 comes twice, yet each picture is reported once and in
    // file order. The directory does not exist beforehand; the run has to make it.
    const run_outcome o = run(path, {1003, 1001, 1003}, dir / "pictures");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, (dir / "pictures" / "1001.record-1001.png").string() + "\n" +
                         (dir / "pictures" / "1001.record-1003.png").string() + "\n");
    // The search starts at the test's directory and goes down into pictures, so a picture of
    // record 1002 in either place would fail this.
    EXPECT_EQ(files_ending(".png"),
              (std::set<std::string>{"1001.record-1001.png", "1001.record-1003.png"}));
    EXPECT_EQ(files_ending(".png", dir / "pictures").size(), 2u);
}

TEST_F(LookRunTest, NamesAMissingRecordDrawsTheOthersAndFails) {
    const auto path = file(three_shots());
    // The missing number comes first, which shows that the run goes on to 1002 after it. The
    // status still tells of the failure, though a picture was written.
    const run_outcome o = run(path, {1009, 1002});
    EXPECT_EQ(o.status, look::status_record_missing);
    EXPECT_EQ(o.err, "trimbora-look: " + path.string() +
                         ": no record 1009 (bytes 9-12); the file holds 1001, 1002, 1003\n");
    EXPECT_EQ(o.out, (dir / "1001.record-1002.png").string() + "\n");
    EXPECT_EQ(files_ending(".png"), std::set<std::string>{"1001.record-1002.png"});
}

// A record whose traces differ in length is drawn, each trace to its own end, and said so.
TEST_F(LookRunTest, DrawsTracesOfDifferentLengthsEachToItsEnd) {
    // Noise of amplitude 0 leaves traces 0 and 3 flat, so the only deflections are the constant 1
    // of traces 1 and 2, with 300 and 600 samples.
    look::record r = noise_record(4, 600, 1000, 0);
    r.traces[1].samples.assign(300, 1.0f);
    r.traces[2].samples.assign(600, 1.0f);
    const auto path = file({r});
    const run_outcome o = run(path);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "trimbora-look: " + path.string() +
                         ": record 1001: traces of different lengths, 300 to 600 samples; each "
                         "is drawn at its own length\n");
    const png_view v(dir / "1001.record-1001.png");
    // The run does not hand out its layout, so the same record is drawn again from memory with
    // default options, and its geometry is used to find the traces in the PNG.
    const look::geometry g = look::draw_record(r, look::record_title("1001.sgy", r), {}).where;
    // A constant positive trace is one filled band, from its first sample to its last.
    auto filled_rows = [&](std::size_t index) {
        // Probes a single pixel column, half a trace width beyond x_of_trace, where a positive
        // trace is filled.
        const int x = static_cast<int>(g.x_of_trace(index) + g.trace_width / 2);
        // Stays -1 if the column has no ink at all.
        int first = -1, last = -1;
        for (int y = int(g.plot_top); y < int(g.plot_top + g.plot_height); ++y)
            if (v.ink(x, y)) {
                if (first < 0) first = y;
                last = y;
            }
        return std::pair{first, last};
    };
    const auto [short_top, short_bottom] = filled_rows(1);
    const auto [long_top, long_bottom] = filled_rows(2);
    EXPECT_NEAR(short_top, g.y_of_time(0), 2);
    EXPECT_NEAR(long_top, g.y_of_time(0), 2);
    // Samples are 1000 microseconds apart, so sample 299, the last of 300, lies at 299 ms. The
    // tolerance of 2 pixels allows for rounding at the edges.
    EXPECT_NEAR(short_bottom, g.y_of_time(299), 2);
    EXPECT_NEAR(long_bottom, g.y_of_time(599), 2);
}

struct bad_file_case {
    // Becomes part of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    std::vector<unsigned char> bytes;
    const char* said;  // what the line says after the file's name
};

// Works on its own copy. `keep` must not exceed the size, or resize would lengthen the file with
// zeros instead of cutting it.
std::vector<unsigned char> cut(std::vector<unsigned char> bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}

class BadFileTest : public LookRunTest, public ::testing::WithParamInterface<bad_file_case> {};

TEST_P(BadFileTest, SaysWhatIsWrongAndDrawsNothing) {
    // The file name is the same for every case; only the bytes and the expected words change. The
    // whole of stderr is compared, so a second message would fail too.
    write_file(dir / "bad.sgy", GetParam().bytes);
    const run_outcome o = run(dir / "bad.sgy");
    EXPECT_EQ(o.status, look::status_input_refused);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err,
              "trimbora-look: " + (dir / "bad.sgy").string() + ": " + GetParam().said + "\n");
    EXPECT_TRUE(files_ending(".png").empty());
    EXPECT_TRUE(files_ending(".part").empty());
}

const std::vector<unsigned char> one_shot =
    segy_of_records({noise_record(2, 10)}, platform::byte_order::little, segy::ibm_format_code);

// Puts the code low byte first at offsets 3224 and 3225, which are bytes 3225-3226 counted from 1.
// Code 8 is stored as 08 00, which reads as 8 in one order and 2048 in the other, so neither order
// makes it 1 or 5.
std::vector<unsigned char> with_format(std::uint16_t code) {
    auto bytes = one_shot;
    bytes[3224] = static_cast<unsigned char>(code);
    bytes[3225] = static_cast<unsigned char>(code >> 8);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, BadFileTest,
    ::testing::Values(bad_file_case{"text", std::vector<unsigned char>(100, 'x'),
                                    "100 bytes, too short for a SEG-Y reel header (3600 bytes)"},
                      bad_file_case{
                          "format_8", with_format(8),
                          "sample format code (bytes 3225-3226: 08 00) is neither 1 (IBM) nor 5 "
                          "(IEEE) in either byte order: not SEG-Y"},
                      bad_file_case{"no_trace", cut(one_shot, 3600),
                                    "no trace behind the reel header, nothing to draw"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two shots of three traces of 10 samples: each trace record 280 bytes from byte 3600.
const std::vector<look::record> two_shots = {noise_record(3, 10, 1000, 1.0f / 128, 1001),
                                             noise_record(3, 10, 1000, 1.0f / 64, 1002)};

struct cut_case {
    const char* name;
    std::size_t keep;                 // bytes of the file kept
    std::vector<std::int32_t> asked;  // --record
    std::vector<std::size_t> drawn;   // traces of each record drawn, in the file's order
    const char* said;                 // the lines on standard error after the program's name
    int status;
};

class CutFileTest : public LookRunTest, public ::testing::WithParamInterface<cut_case> {};

// A file cut short is drawn up to its last whole trace, each record with the whole traces it
// has, pixel for pixel as those traces drawn from memory; one line says where the file ends and
// the status is trimbora-show's for such a file, unless a later problem gives its own.
TEST_P(CutFileTest, DrawsTheWholeTracesBeforeTheCutAndSaysWhere) {
    const cut_case& c = GetParam();
    write_file(dir / "1001.sgy",
               cut(segy_of_records(two_shots, platform::byte_order::little, segy::ibm_format_code),
                   c.keep));
    const auto path = dir / "1001.sgy";
    for (const bool qc : {false, true}) {
        SCOPED_TRACE(qc ? "--qc" : "without --qc");
        look::command command;
        command.file = path;
        command.records = c.asked;
        command.qc = qc;
        const run_outcome o = run(command);
        EXPECT_EQ(o.status, c.status);
        std::string expected_err = c.said;
        for (std::size_t at = 0; (at = expected_err.find("FILE", at)) != std::string::npos;)
            expected_err.replace(at, 4, "trimbora-look: " + path.string());
        EXPECT_EQ(o.err, expected_err);
        std::string listed;
        for (std::size_t n = 0; n < c.drawn.size(); ++n)
            listed += (dir / look::picture_name(path, two_shots[n].number)).string() + "\n";
        EXPECT_EQ(o.out, listed);
        EXPECT_TRUE(files_ending(".part").empty());
        if (qc) continue;
        for (std::size_t n = 0; n < c.drawn.size(); ++n) {
            look::record whole = two_shots[n];
            whole.traces.resize(c.drawn[n]);
            const png_view drawn(dir / look::picture_name(path, whole.number));
            const png_view expected = picture_from_memory(whole, "1001.sgy");
            ASSERT_EQ(drawn.width, expected.width);
            ASSERT_EQ(drawn.height, expected.height);
            EXPECT_TRUE(drawn.pixels == expected.pixels) << "record " << whole.number;
        }
        for (const std::string& name : files_ending(".png"))
            std::filesystem::remove(dir / name);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, CutFileTest,
    ::testing::Values(
        cut_case{"in_a_header_of_the_second_shot",
                 3600 + 280 * 4 + 100,
                 {},
                 {3, 1},
                 "FILE: trace 5 at byte offset 4720: the file ends inside its 240-byte header "
                 "(100 bytes left); the file is cut short after trace 4 (record 1002), drawn up "
                 "to there\n",
                 look::status_not_whole},
        cut_case{"in_the_samples_of_the_second_shots_first_trace",
                 3600 + 280 * 3 + 250,
                 {},
                 {3},
                 "FILE: trace 4 at byte offset 4440: its 10 samples run past the end of the file "
                 "(4690 bytes); the file is cut short after trace 3 (record 1001), drawn up to "
                 "there\n",
                 look::status_not_whole},
        cut_case{"at_the_end_of_a_trace_a_byte_more",
                 3600 + 280 * 3 + 1,
                 {},
                 {3},
                 "FILE: trace 4 at byte offset 4440: the file ends inside its 240-byte header (1 "
                 "bytes left); the file is cut short after trace 3 (record 1001), drawn up to "
                 "there\n",
                 look::status_not_whole},
        cut_case{"in_the_first_trace",
                 3600 + 250,
                 {},
                 {},
                 "FILE: trace 1 at byte offset 3600: its 10 samples run past the end of the file "
                 "(3850 bytes); no whole trace before it, nothing to draw\n",
                 look::status_not_whole},
        cut_case{"in_the_first_header",
                 3600 + 100,
                 {},
                 {},
                 "FILE: trace 1 at byte offset 3600: the file ends inside its 240-byte header "
                 "(100 bytes left); no whole trace before it, nothing to draw\n",
                 look::status_not_whole},
        // The record asked for lies past the cut: said after the cut, its status the last.
        cut_case{"a_record_asked_for_past_the_cut",
                 3600 + 280 * 3 + 250,
                 {1002},
                 {},
                 "FILE: trace 4 at byte offset 4440: its 10 samples run past the end of the file "
                 "(4690 bytes); the file is cut short after trace 3 (record 1001), drawn up to "
                 "there\nFILE: no record 1002 (bytes 9-12); the file holds 1001\n",
                 look::status_record_missing}),
    [](const auto& info) { return std::string(info.param.name); });

// Two seconds of faint noise on 24 traces, an event at 500 ms on the second, one at 1500 ms on
// the fifth.
look::record two_seconds(std::int16_t delay_ms = 0, std::uint16_t interval_us = 1000) {
    look::record r = noise_record(24, 2000, interval_us);
    for (look::trace& t : r.traces)
        t.delay_ms = delay_ms;
    add_spike(r, 1, 500 - static_cast<std::size_t>(delay_ms));
    add_spike(r, 4, 1500 - static_cast<std::size_t>(delay_ms));
    return r;
}

// Ink right of trace `index`'s zero line, clear of it, over the whole plot: a filled lobe.
int lobe_ink(const png_view& v, const look::geometry& g, std::size_t index, double from_ms,
             double to_ms) {
    const double x0 = g.x_of_trace(index);
    return v.ink_count(x0 + 3, std::max(g.plot_top, g.y_of_time(from_ms)), x0 + g.trace_width - 2,
                       std::min(g.plot_top + g.plot_height, g.y_of_time(to_ms)));
}

// --tmax 1 on a record of 2 s: the same picture height, the time axis to 1000 ms, the early
// event drawn larger, the late one gone; a limit past the record's end changes nothing. (The
// events drawn at full width, the noise a hair.)
TEST_F(LookRunTest, TmaxEndsTheTimeAxisAtTheLimit) {
    const look::record r = two_seconds();
    const auto path = file({r});
    look::command c;
    c.file = path;
    c.display.clip_percent = 100;
    ASSERT_EQ(run(c).status, 0);
    const png_view whole(dir / "1001.record-1001.png");
    const look::geometry whole_g = look::draw_record(r, "", c.display).where;
    EXPECT_EQ(whole_g.last, 2000);
    EXPECT_GT(lobe_ink(whole, whole_g, 4, 1490, 1510), 40);

    c.display.until_ms = 1000;
    const run_outcome o = run(c);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    const png_view part(dir / "1001.record-1001.png");
    look::display_options limited = c.display;
    const look::geometry g = look::draw_record(r, "", limited).where;
    EXPECT_EQ(g.first, 0);
    EXPECT_EQ(g.last, 1000);
    EXPECT_EQ(part.height, whole.height);
    EXPECT_EQ(part.width, whole.width);
    EXPECT_GT(lobe_ink(part, g, 1, 490, 510), 2 * lobe_ink(whole, whole_g, 1, 490, 510) - 20);
    EXPECT_EQ(lobe_ink(part, g, 4, 0, 1000), 0);
    // The picture drawn from what was read equals the record's first second drawn from memory.
    EXPECT_TRUE(part.pixels == picture_from_memory(r, "1001.sgy", limited).pixels);

    c.display.until_ms = 2500;
    EXPECT_EQ(run(c).status, 0);
    EXPECT_TRUE(png_view(dir / "1001.record-1001.png").pixels == whole.pixels);
}

struct limit_case {
    const char* name;
    look::record r;
    double until_ms;
    const char* said;  // after "trimbora-look: FILE: record 1001"
};

class LimitNotAppliedTest : public LookRunTest, public ::testing::WithParamInterface<limit_case> {};

// A limit that cannot shorten the record: drawn whole, as without it, and said so.
TEST_P(LimitNotAppliedTest, DrawsTheRecordWholeAndSaysWhy) {
    const limit_case& p = GetParam();
    const auto path = file({p.r});
    look::command c;
    c.file = path;
    ASSERT_EQ(run(c).status, 0);
    const png_view whole(dir / "1001.record-1001.png");
    c.display.until_ms = p.until_ms;
    const run_outcome o = run(c);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "trimbora-look: " + path.string() + ": record 1001" + p.said + "\n");
    EXPECT_TRUE(png_view(dir / "1001.record-1001.png").pixels == whole.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, LimitNotAppliedTest,
    ::testing::Values(limit_case{"before_the_first_sample", two_seconds(300), 200,
                                 " begins at 300 ms, not before --tmax 0.2 s: drawn whole"},
                      limit_case{"at_the_first_sample", two_seconds(300), 300,
                                 " begins at 300 ms, not before --tmax 0.3 s: drawn whole"},
                      limit_case{"no_sample_interval", two_seconds(0, 0), 1000,
                                 ": a trace has no sample interval (bytes 117-118), so the record "
                                 "is drawn against sample numbers, whole: --tmax does not apply"}),
    [](const auto& info) { return std::string(info.param.name); });

struct until_case {
    std::int16_t delay_ms;
    std::uint16_t interval_us;
    double until_ms;
    std::size_t kept;  // of 2000
};

class SamplesUntilTest : public ::testing::TestWithParam<until_case> {};

// Every sample up to the limit and the one after it, so that the wiggle reaches the axis' end.
TEST_P(SamplesUntilTest, KeepsTheSamplesUpToTheLimitAndOneMore) {
    look::trace t;
    t.count = 2000;
    t.delay_ms = GetParam().delay_ms;
    t.interval_us = GetParam().interval_us;
    EXPECT_EQ(look::samples_until(t, GetParam().until_ms), GetParam().kept);
}

constexpr double no_limit = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Limits, SamplesUntilTest,
    ::testing::Values(until_case{0, 1000, 1000, 1002}, until_case{0, 250, 1000, 2000},
                      until_case{0, 500, 999.9, 2000}, until_case{0, 1000, 999.5, 1001},
                      until_case{-100, 1000, 1000, 1102}, until_case{200, 1000, 1000, 802},
                      until_case{200, 1000, 200, 2}, until_case{200, 1000, 199, 0},
                      until_case{0, 1000, 5000, 2000}, until_case{0, 1000, no_limit, 2000},
                      until_case{0, 0, 1000, 2000}));

// A picture that cannot be written leaves nothing behind under its name or the temporary one.
TEST_F(LookRunTest, APictureThatCannotBeWrittenLeavesNothing) {
    const auto path = file(three_shots());
    // An ordinary file stands where the directory is asked for, so no path below it can be
    // created.
    write_text(dir / "not-a-directory", "");
    const run_outcome o = run(path, {1001}, dir / "not-a-directory");
    EXPECT_EQ(o.status, look::status_output_failed);
    EXPECT_EQ(o.out, "");
    // Only the fixed parts of the message are looked for, the start and the system's reason.
    EXPECT_NE(o.err.find("record 1001 not drawn: cannot write"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(": Not a directory\n"), std::string::npos) << o.err;
    EXPECT_TRUE(files_ending(".png").empty());
    EXPECT_TRUE(files_ending(".part").empty());
}

// A width asked for that makes a picture larger than trimbora-look draws: that record gets its
// own line and status, the others are drawn.
TEST_F(LookRunTest, RefusesAPictureTooLargeForTheSizeAskedFor) {
    // At 400 pixels a trace, 100 traces need 40000 pixels and the picture comes to 40476 x 808 =
    // 32704608 pixels, over five times the limit. The two traces of record 1002 take only 800 and
    // fit.
    std::vector<look::record> records = {noise_record(100, 50, 1000, 1.0f / 128, 1001),
                                         noise_record(2, 50, 1000, 1.0f / 128, 1002)};
    const auto path = file(records);
    look::command c;
    c.file = path;
    c.display.trace_width = 400;
    const run_outcome o = run(c);
    EXPECT_EQ(o.status, look::status_picture_too_large);
    EXPECT_EQ(o.out, (dir / "1001.record-1002.png").string() + "\n");
    EXPECT_EQ(o.err, "trimbora-look: " + path.string() +
                         ": record 1001 not drawn: a picture of 40476 x 808 pixels is larger than "
                         "the 6291456 pixels (24 MiB) trimbora-look draws; ask for a smaller "
                         "--trace-width or --height\n");
    EXPECT_TRUE(files_ending(".part").empty());
}

// The default picture of a record of many traces narrows them, below a pixel, to stay within
// the largest picture.
TEST_F(LookRunTest, ShrinksTheDefaultPictureOfAHugeRecordToFit) {
    // The limit of 6291456 pixels leaves at most 8738 columns at height 720 and 1258 at height
    // 5000, so the 8000 traces get at most about 1.09 and 0.16 pixels each.
    for (int height : {720, 5000}) {
        const auto path = file({noise_record(8000, 8)});
        look::command c;
        c.file = path;
        // Only the height is set. Leaving trace_width alone lets the run narrow the traces,
        // whereas a width asked for is refused when it is too large.
        c.display.plot_height = height;
        const run_outcome o = run(c);
        EXPECT_EQ(o.status, 0) << o.err;
        const png_view v(dir / "1001.record-1001.png");
        EXPECT_LE(double(v.width) * v.height, look::picture_pixel_limit) << height;
        // The plot keeps the height asked for, so only the width gives way.
        EXPECT_GE(v.height, height) << height;
        // Guards against a picture that fits but is blank.
        EXPECT_GT(v.ink_count(0, 0, v.width, v.height), 1000) << height;
    }
}

// A record over the sample limit is read as each trace's envelope: of every run of samples its
// smallest and largest, in their order, each standing for half the run.
TEST_F(LookRunTest, ReadsARecordOverTheLimitAsItsEnvelope) {
    look::record r = noise_record(2, 1000);
    // Each run of 20 samples holds -3 at position 3 and 5 at position 7, so its smallest value
    // comes before its largest.
    for (std::size_t j = 0; j < 1000; ++j)
        r.traces[1].samples[j] = static_cast<float>(j % 20 == 7 ? 5 : j % 20 == 3 ? -3 : 0);
    const auto path = file({r});
    look::file_records found = look::read_records(path.string(), {});
    ASSERT_EQ(found.records.size(), 1u);
    segy::segy_reader reader;
    segy::open_segy(reader, path.string());
    look::record& read = found.records[0];
    look::read_samples(reader, read, 200);  // 2000 samples: runs of 20 give 2 values each
    for (const look::trace& t : read.traces) {
        // Source samples per value kept: 20 samples become 2 values, so 10, and 1000 samples
        // become 100 values.
        EXPECT_EQ(t.thinned, 10u);
        ASSERT_EQ(t.samples.size(), 100u);
    }
    // Steps over pairs: values k and k + 1 come from the 20 source samples that start at 10 * k,
    // so k = 4 covers samples 40 to 59.
    for (std::size_t k = 0; k < 100; k += 2) {
        EXPECT_EQ(read.traces[1].samples[k], -3) << k;
        EXPECT_EQ(read.traces[1].samples[k + 1], 5) << k;
        const auto run = r.traces[0].samples.begin() + 10 * static_cast<long>(k);
        const auto [low, high] = std::minmax_element(run, run + 20);
        // In the noise either extreme may come first, so the pair is compared without regard to
        // order; the order is checked on trace 1 above.
        const float a = read.traces[0].samples[k], b = read.traces[0].samples[k + 1];
        EXPECT_EQ(std::min(a, b), *low) << k;
        EXPECT_EQ(std::max(a, b), *high) << k;
    }
    // Under the limit, every sample as it is.
    look::read_samples(reader, read);
    // Reading again with the same reader replaces the envelope and sets thinned back to 1.
    EXPECT_EQ(read.traces[1].thinned, 1u);
    EXPECT_EQ(read.traces[1].samples, r.traces[1].samples);
    look::release_samples(read);
    EXPECT_TRUE(read.traces[0].samples.empty());
}

}  // namespace
}  // namespace trimbora::testing
