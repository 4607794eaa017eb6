// The walk through a survey as an observer hears it: what each event says (the file, the trace
// from 1, the block, the offset a read needed, the file's size, errno), the shot numbers, and
// reading on after a stop.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "seg2/decode_samples.h"
#include "seg2/file_sequence.h"
#include "segy/positions.h"
#include "support/damaged_seg2.h"
#include "support/seg2_writer.h"
#include "support/test_files.h"
#include "survey/survey_walk.h"

namespace trimbora::survey {
namespace {

using testing::build_seg2;
using testing::seg2_file;
using testing::seg2_layout;
using testing::temp_dir;

// Heap storage for one walk, sized by the reader's own limits. The arrays start uninitialised, so
// nothing may count on their contents before the walk fills them.
struct owned_buffers {
    std::unique_ptr<unsigned char[]> input{new unsigned char[seg2::input_buffer_size]};
    std::unique_ptr<std::uint32_t[]> pointers{new std::uint32_t[seg2::max_traces]};
    std::unique_ptr<unsigned char[]> raw{new unsigned char[seg2::raw_buffer_size]};
    std::unique_ptr<std::uint32_t[]> samples{new std::uint32_t[seg2::max_samples]};
    // Lends plain pointers and keeps ownership, so this object has to outlive the walk that uses
    // the view.
    walk_buffers view() { return {input.get(), pointers.get(), raw.get(), samples.get()}; }
};

// One finished trace, with the shot and field record taken from the written trace header and the
// rest from the event itself.
struct heard_trace {
    int file_number;
    int trace;
    std::int32_t shot;
    bool by_conversion;
    std::int32_t field_record;  // trace bytes 9-12 as written
};

// One file cut short. Trace 0 means that the damage lies outside the traces, and a needed offset
// of 0 goes with a length that is impossible rather than merely past the end.
struct heard_cut {
    int file_number;
    int trace;
    file_part part;
    std::uint64_t needed;
    std::uint64_t size;
};

// Writes down what it hears; reads on after a stop when asked to.
struct recorder {
    // The answer run_stopped gives: false ends the walk at the first stop, true lets it go on to
    // the files after it.
    bool read_on = false;
    // This vector and the four after it grow together in file_missing, so one index means the same
    // missing file in each of them.
    std::vector<std::string> missing;
    std::vector<int> missing_errors;
    std::vector<bool> missing_not_regular;
    std::vector<std::string> other_cases;
    std::vector<std::string> other_case_firsts;
    std::vector<heard_trace> traces;
    std::vector<heard_cut> cuts;
    // The five stop vectors are parallel too, one entry per call of run_stopped. Comparing one
    // with a single-element vector therefore also checks that exactly one stop was heard.
    std::vector<seg2::format_error> stop_errors;
    std::vector<std::uint64_t> stop_sizes;
    std::vector<int> stop_traces;
    std::vector<file_part> stop_blocks;
    std::vector<bool> stops_by_conversion;
    int reels = 0;
    int files_ended = 0;
    // One entry per ended file, counting the traces the conversion wrote, so a file that is merely
    // read on after a stop adds 0.
    std::vector<std::uint64_t> written_per_file;

    void file_begins(const file_place&) {}
    void file_missing(const missing_file& m) {
        missing.push_back(m.name);
        missing_errors.push_back(m.error_number);
        missing_not_regular.push_back(m.not_regular);
        other_cases.push_back(m.other_case);
        other_case_firsts.push_back(m.other_case_first);
    }
    void string_read(const string_read&) {}
    void keyword_applied(const keywords::keyword_event&) {}
    void file_start_kept() {}
    void trace_begins() {}
    void trace_described(const described_trace&) {}
    // Offers no place of its own for the samples; the tests here look at headers and events, not
    // at sample values.
    std::uint32_t* samples_place(std::uint32_t) { return nullptr; }
    void reel_header_ready(const reel_ready&) { ++reels; }
    void trace_finished(const finished_trace& t) {
        // Shot and field record are read back from the header bytes of the trace, so a number that
        // is right in the event but wrong in the header would still be caught.
        traces.push_back({t.file_number, t.trace,
                          t.written.int32(segy::pos::trace::energy_source_point), t.by_conversion,
                          t.written.int32(segy::pos::trace::field_record_number)});
    }
    void file_cut_short(const cut_short_file& c) {
        cuts.push_back({c.file_number, c.trace, c.block, c.needed_offset, c.file_size});
    }
    void data_format_unknown(const unknown_data_format&) {}
    bool run_stopped(const run_stop& stop) {
        stop_traces.push_back(stop.trace);
        stop_blocks.push_back(stop.block);
        stops_by_conversion.push_back(stop.by_conversion);
        stop_errors.push_back(stop.error);
        stop_sizes.push_back(stop.file_size);
        return read_on;
    }
    void file_ended(const file_end& end) {
        ++files_ended;
        written_per_file.push_back(end.traces_written);
    }
};

// The intact file that the damaged ones are built from. Trace t holds the samples t and -t and its
// own channel number, so the three traces differ from each other.
seg2_file three_traces() {
    seg2_file file;
    file.strings = {"NOTE x"};
    for (int t = 1; t <= 3; ++t) {
        file.traces.push_back(testing::int32_trace({t, -t}));
        file.traces.back().strings = {"CHANNEL_NUMBER " + std::to_string(t)};
    }
    return file;
}

// Walks the numbered sequence that starts at 1001.dat in the directory: files = 3 asks for 1001,
// 1002 and 1003, whether or not they exist. The buffers live just as long as this call, while what
// was heard stays in the caller's recorder.
walk_result walk(const temp_dir& dir, int files, recorder& heard, std::int16_t first_shot = 1) {
    survey_plan plan;
    plan.names = seg2::split_first_name((dir / "1001.dat").string().c_str());
    plan.sequence =
        seg2::derive_file_sequence(plan.names.first_number, std::to_string(files).c_str());
    plan.first_shot_number = first_shot;
    owned_buffers buffers;
    return walk_survey(plan, buffers.view(), heard);
}

TEST(SurveyWalk, MissingFileIsHeardWithItsNameAndErrno) {
    temp_dir dir;
    testing::write_bytes(dir / "1001.dat", build_seg2(three_traces()));
    recorder heard;
    // Two files are asked for and one exists. The absent 1002 is reported, yet the run still ends
    // as completed with the three traces of 1001.
    const walk_result result = walk(dir, 2, heard);
    ASSERT_EQ(heard.missing.size(), 1u);
    EXPECT_EQ(heard.missing[0], (dir / "1002.dat").string());
    EXPECT_EQ(heard.missing_errors[0], ENOENT);
    EXPECT_EQ(result.end, run_end::completed);
    EXPECT_EQ(result.traces_written, 3u);
    EXPECT_EQ(heard.files_ended, 1);  // only opened files end
}

// POSIX only: a FIFO, and a name in another letter case that is another file.
#ifndef _WIN32
TEST(SurveyWalk, AnInputThatIsNotARegularFileIsMissingAndNeverRead) {
    temp_dir dir;
    std::filesystem::create_directory(dir / "1001.dat");
    // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would wait for a
    // writer and hang the test.
    ASSERT_EQ(::mkfifo((dir / "1002.dat").c_str(), 0644), 0);
    testing::write_bytes(dir / "1003.DAT", build_seg2(three_traces()));
    testing::write_bytes(dir / "1004.dat", build_seg2(three_traces()));
    recorder heard;
    const walk_result result = walk(dir, 4, heard);
    // The three entries are the directory 1001 with EISDIR, the FIFO 1002 with no errno but the
    // mark for not being regular, and 1003.dat with ENOENT, as only 1003.DAT was made.
    EXPECT_EQ(heard.missing_errors, (std::vector<int>{EISDIR, 0, ENOENT}));
    EXPECT_EQ(heard.missing_not_regular, (std::vector<bool>{false, true, false}));
    // The name in another letter case, and the first name spelled like it.
    EXPECT_EQ(heard.other_cases, (std::vector<std::string>{"", "", (dir / "1003.DAT").string()}));
    // 1001.DAT is a name put together from the first name and the spelling found; no such file is
    // made here.
    EXPECT_EQ(heard.other_case_firsts,
              (std::vector<std::string>{"", "", (dir / "1001.DAT").string()}));
    // All three traces come from 1004.dat, the one input of the four that can be opened and read,
    // which is also why a single file ends.
    EXPECT_EQ(result.traces_written, 3u);
    EXPECT_EQ(heard.files_ended, 1);
}
#endif

// Translates the catalogue's name for a damaged part into the block that the walk reports. A part
// not listed here counts as the file descriptor, so a new kind of part needs a case of its own.
file_part block_of(testing::damaged_part part) {
    switch (part) {
        case testing::damaged_part::file_strings:
            return file_part::file_strings;
        case testing::damaged_part::trace_descriptor:
            return file_part::trace_descriptor;
        case testing::damaged_part::trace_strings:
            return file_part::trace_strings;
        case testing::damaged_part::trace_data:
            return file_part::trace_data;
        default:
            return file_part::file_descriptor;
    }
}

// These two effects lose the rest of one file while the walk goes on to the next. A format error
// is left out because it stops the run and has its own test below.
bool skips_the_file(const testing::damaged_seg2& damage) {
    return damage.effect == testing::damage_effect::cut_short ||
           damage.effect == testing::damage_effect::impossible_length;
}

std::vector<testing::damaged_seg2> skipping_damage() {
    std::vector<testing::damaged_seg2> cases;
    for (const testing::damaged_seg2& damage : testing::damaged_seg2_catalogue())
        if (skips_the_file(damage)) cases.push_back(damage);
    return cases;
}

// Holds nothing itself; it only ties the parameter, one damage of the catalogue, to the test.
class SurveyWalkCut : public ::testing::TestWithParam<testing::damaged_seg2> {};

// Every damage that skips a file, a trace's in each of the three traces.
TEST_P(SurveyWalkCut, SaysTheBlockTraceOffsetNeededAndFileSize) {
    const testing::damaged_seg2& damage = GetParam();
    // Damage inside a trace is tried in each of the three traces. Damage elsewhere runs once, with
    // 0 as the trace number that the walk should report.
    for (const int trace : damage.in_trace() ? std::vector<int>{1, 2, 3} : std::vector<int>{0}) {
        SCOPED_TRACE("trace " + std::to_string(trace));
        temp_dir dir;
        // The trace argument counts from 1, so the 0 that stands for damage outside the traces is
        // raised to 1 before the call.
        const std::vector<unsigned char> bytes =
            testing::build_damaged(damage, three_traces(), std::max(trace, 1));
        testing::write_bytes(dir / "1001.dat", bytes);
        // The intact second file shows that the walk moves on. With the damage in trace 2, the
        // first file gives 2 - 1 = 1 trace and this one 3, so 4 are written.
        testing::write_bytes(dir / "1002.dat", build_seg2(three_traces()));
        recorder heard;
        const walk_result result = walk(dir, 2, heard);
        ASSERT_EQ(heard.cuts.size(), 1u);
        const heard_cut& cut = heard.cuts[0];
        EXPECT_EQ(cut.file_number, 1001);
        EXPECT_EQ(cut.part, block_of(damage.part));
        EXPECT_EQ(cut.trace, trace);
        EXPECT_EQ(cut.size, bytes.size());
        // An impossible length names no offset that a larger file could satisfy, so 0 is expected.
        // Otherwise the needed offset counts from 0: a file of 100 bytes ends at offset 99, and
        // the first one missing is 100.
        if (damage.effect == testing::damage_effect::impossible_length)
            EXPECT_EQ(cut.needed, 0u);
        else
            EXPECT_GE(cut.needed, cut.size);  // a byte past the last one, 0 to size - 1
        // The traces before the damage are written, and the next file is read whole.
        EXPECT_EQ(result.traces_written,
                  static_cast<std::uint64_t>(trace == 0 ? 3 : trace - 1 + 3));
        // A file cut short does not change how the run ends, as long as something was converted.
        EXPECT_EQ(result.end, run_end::completed);
    }
}

// The damage's name becomes part of the test's name, so catalogue names have to be unique and made
// of letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(EveryBlock, SurveyWalkCut, ::testing::ValuesIn(skipping_damage()),
                         [](const auto& info) { return std::string(info.param.name); });

// The end expected for each fault. There is no default case, so a compiler that warns about
// unhandled enumerators can point out a new fault.
run_end end_of(seg2::format_fault fault) {
    switch (fault) {
        case seg2::format_fault::not_seg2:
            return run_end::not_seg2;
        case seg2::format_fault::too_many_traces:
            return run_end::too_many_traces;
        case seg2::format_fault::negative_trace_count:
            return run_end::negative_trace_count;
        case seg2::format_fault::bad_trace_block_id:
            return run_end::bad_trace_block_id;
        case seg2::format_fault::too_many_samples:
            return run_end::too_many_samples;
    }
    // Reached by a value the switch does not name. No fault maps to completed, so the comparison
    // with a stopped walk's end then fails.
    return run_end::completed;
}

// Every damage that stops a run, in the second of three files, a trace's in its second trace.
TEST(SurveyWalk, EveryFormatErrorStopsTheWalkInItsBlockWithItsEnd) {
    for (const testing::damaged_seg2& damage : testing::damaged_seg2_catalogue()) {
        // The other effects do not stop a run, and the parameterised test above covers those that
        // skip a file.
        if (damage.effect != testing::damage_effect::format_error) continue;
        SCOPED_TRACE(damage.name);
        temp_dir dir;
        testing::write_bytes(dir / "1001.dat", build_seg2(three_traces()));
        // The damage sits between two intact files. In trace 2 it leaves 3 + 1 = 4 traces written,
        // outside the traces just the 3 of the first file; a walk that went on into 1003 would
        // show a higher count.
        testing::write_bytes(dir / "1002.dat", testing::build_damaged(damage, three_traces(), 2));
        testing::write_bytes(dir / "1003.dat", build_seg2(three_traces()));
        recorder heard;
        const walk_result result = walk(dir, 3, heard);
        EXPECT_EQ(result.end, end_of(damage.fault));
        ASSERT_TRUE(result.stop.has_value());
        EXPECT_EQ(result.stop->fault, damage.fault);
        EXPECT_EQ(heard.stop_blocks, std::vector<file_part>{block_of(damage.part)});
        EXPECT_EQ(heard.stop_traces, std::vector<int>{damage.in_trace() ? 2 : 0});
        EXPECT_EQ(result.traces_written, damage.in_trace() ? 4u : 3u);
    }
}

TEST(SurveyWalk, StopEndsTheWalkUnlessTheObserverReadsOn) {
    temp_dir dir;
    testing::write_bytes(dir / "1001.dat", build_seg2(three_traces()));
    testing::write_bytes(dir / "1002.dat",
                         testing::build_damaged(testing::damaged_seg2_case("TraceIdStoredAs00_80"),
                                                three_traces(), 2));
    testing::write_bytes(dir / "1003.dat", build_seg2(three_traces()));

    recorder stops;
    // The first walk answers false at the stop. It has written the 3 traces of 1001 and the first
    // of 1002. The stopped file still counts as ended, and 1003 is not opened, so 2 files end.
    const walk_result stopped = walk(dir, 3, stops);
    EXPECT_EQ(stopped.end, run_end::bad_trace_block_id);
    ASSERT_TRUE(stopped.stop.has_value());
    EXPECT_EQ(stopped.stop->fault, seg2::format_fault::bad_trace_block_id);
    EXPECT_EQ(stopped.traces_written, 4u);
    EXPECT_EQ(stops.traces.size(), 4u);
    EXPECT_EQ(stops.stop_traces, std::vector<int>{2});
    EXPECT_EQ(stops.stop_blocks, std::vector<file_part>{file_part::trace_descriptor});
    EXPECT_EQ(stops.files_ended, 2);

    recorder reads_on;
    reads_on.read_on = true;
    // The same files again, now reading on. 7 traces are heard, 3 + 1 from the conversion and 3
    // from 1003, while the end and the written count stay as they were at the stop. The traces of
    // 1002 from the bad one onwards are not heard.
    const walk_result read = walk(dir, 3, reads_on);
    EXPECT_EQ(read.end, run_end::bad_trace_block_id);
    EXPECT_EQ(read.traces_written, 4u);
    ASSERT_EQ(reads_on.traces.size(), 7u);
    for (std::size_t i = 0; i < reads_on.traces.size(); ++i)
        EXPECT_EQ(reads_on.traces[i].by_conversion, i < 4) << i;
    // Reading on does not bring a second reel header, although a further file is read whole.
    EXPECT_EQ(reads_on.reels, 1);
    EXPECT_EQ(reads_on.written_per_file, (std::vector<std::uint64_t>{3, 1, 0}));
}

TEST(SurveyWalk, LaterStopsWhileReadingOnAreNotTheConversions) {
    temp_dir dir;
    for (const auto& [name, damage] : {std::pair{"1001.dat", "TextFile"}, {"1002.dat", "Empty"}})
        testing::write_bytes(
            dir / name, testing::build_damaged(testing::damaged_seg2_case(damage), three_traces()));
    recorder heard;
    heard.read_on = true;
    const walk_result result = walk(dir, 2, heard);
    // The first stop settles the end of the run. The second file also stops, but that stop is
    // marked as not the conversion's, since the conversion was over by then.
    EXPECT_EQ(result.end, run_end::not_seg2);
    EXPECT_EQ(heard.stops_by_conversion, (std::vector<bool>{true, false}));
    EXPECT_EQ(heard.stop_blocks,
              (std::vector<file_part>{file_part::file_descriptor, file_part::file_descriptor}));
    EXPECT_EQ(exit_status(result.end), 1);
}

TEST(SurveyWalk, StopsCarryTheFirstBytesTheCountsAndTheFileSize) {
    temp_dir dir;
    std::vector<std::vector<unsigned char>> files;
    for (const char* damage : {"TextFile", "OneByte", "Empty", "MoreTracesThanPointers"}) {
        files.push_back(testing::build_damaged(testing::damaged_seg2_case(damage), three_traces()));
        // The vector has already grown when the name is made, so the first file becomes 1000 + 1 =
        // 1001.dat, where the walk starts.
        testing::write_bytes(dir / (std::to_string(1000 + files.size()) + ".dat"), files.back());
    }
    recorder heard;
    // Without reading on, the first damaged file would end the walk and the other three stops
    // would not be heard.
    heard.read_on = true;
    walk(dir, 4, heard);
    // An assertion rather than an expectation, because the lines below index the stop vectors up
    // to 3.
    ASSERT_EQ(heard.stop_errors.size(), 4u);
    const seg2::format_error& text = heard.stop_errors[0];
    EXPECT_EQ(text.fault, seg2::format_fault::not_seg2);
    EXPECT_EQ(text.first_byte_count, 2);
    EXPECT_EQ(text.first_bytes, (std::array<unsigned char, 2>{'r', 'o'}));
    EXPECT_EQ(heard.stop_sizes[0], files[0].size());
    EXPECT_EQ(heard.stop_errors[1].first_byte_count, 1);
    EXPECT_EQ(heard.stop_errors[1].first_bytes[0], 0x55);
    EXPECT_EQ(heard.stop_sizes[1], 1u);
    // An empty file has no first bytes, so the count of 0 is checked and the bytes themselves are
    // left alone.
    EXPECT_EQ(heard.stop_errors[2].first_byte_count, 0);
    EXPECT_EQ(heard.stop_sizes[2], 0u);
    const seg2::format_error& counts = heard.stop_errors[3];
    EXPECT_EQ(counts.fault, seg2::format_fault::too_many_traces);
    EXPECT_EQ(counts.detail, 2);  // two pointers for three traces
    EXPECT_EQ(counts.trace_count, 3);
    EXPECT_EQ(heard.stop_sizes[3], files[3].size());
}

TEST(SurveyWalk, EveryFileThatWroteATraceIsAShotOfItsOwn) {
    temp_dir dir;
    testing::write_bytes(dir / "1001.dat", build_seg2(three_traces()));
    // Nothing of it written.
    testing::write_bytes(
        dir / "1003.dat",
        testing::build_damaged(testing::damaged_seg2_case("UnknownDataFormat"), three_traces(), 1));
    // Its first trace written.
    testing::write_bytes(
        dir / "1004.dat",
        testing::build_damaged(testing::damaged_seg2_case("CutInTraceData"), three_traces(), 2));
    testing::write_bytes(dir / "1005.dat", build_seg2(three_traces()));
    recorder heard;
    // Five numbers from shot 40 on. 1002 is absent and 1003 writes nothing, so neither uses up a
    // shot number; 1004 writes one trace before its cut and takes 41, and 1005 takes 42.
    const walk_result result = walk(dir, 5, heard, 40);
    EXPECT_EQ(result.end, run_end::completed);
    std::vector<std::pair<int, std::int32_t>> shots;
    for (const heard_trace& t : heard.traces)
        shots.emplace_back(t.file_number, t.shot);
    EXPECT_EQ(
        shots,
        (std::vector<std::pair<int, std::int32_t>>{
            {1001, 40}, {1001, 40}, {1001, 40}, {1004, 41}, {1005, 42}, {1005, 42}, {1005, 42}}));
}

TEST(SurveyWalk, NothingWrittenEndsAsNothingConverted) {
    temp_dir dir;
    testing::write_bytes(
        dir / "1001.dat",
        testing::build_damaged(testing::damaged_seg2_case("UnknownDataFormat"), three_traces(), 1));
    recorder heard;
    // Of the two files asked for, 1001 has an unknown data format and 1002 does not exist. Neither
    // is a format error, so the run has no stop to report and ends with a status of its own.
    const walk_result result = walk(dir, 2, heard);
    EXPECT_EQ(result.end, run_end::nothing_converted);
    EXPECT_EQ(exit_status(result.end), 8);
    EXPECT_FALSE(result.stop.has_value());
    // With no trace written, no reel header is made ready either.
    EXPECT_EQ(heard.reels, 0);
}

// A listed walk takes the files in the list's order under the list's numbers, with gaps and
// names that no numbered sequence makes; a listed name that is missing is said as listed, with no
// other letter case looked for.
TEST(SurveyWalk, AListIsWalkedInItsOrderUnderItsNumbers) {
    temp_dir dir;
    testing::write_bytes(dir / "b_1000.DAT", build_seg2(three_traces()));
    testing::write_bytes(dir / "20130107.seg2", build_seg2(three_traces()));
#ifndef _WIN32
    // The listed name in another letter case, where names differ by it.
    testing::write_bytes(dir / "ABSENT.SG2", build_seg2(three_traces()));
#endif
    // The numbers fall and leave gaps, and they do not follow from the names, so a walk that
    // sorted the list or read numbers out of the names would fail.
    const std::vector<listed_file> files{{(dir / "20130107.seg2").string(), 1008},
                                         {(dir / "absent.sg2").string(), 1002},
                                         {(dir / "b_1000.DAT").string(), 1000}};
    survey_plan plan;
    // The plan merely points at the list, which has to stay alive until the walk returns. Names
    // and sequence keep their defaults in a listed walk.
    plan.files = &files;
    plan.first_shot_number = 7;
    owned_buffers buffers;
    recorder heard;
    const walk_result result = walk_survey(plan, buffers.view(), heard);
    EXPECT_EQ(result.end, run_end::completed);
    EXPECT_EQ(result.traces_written, 6u);
    std::vector<std::array<std::int32_t, 3>> seen;
    for (const heard_trace& t : heard.traces)
        seen.push_back({t.file_number, t.field_record, t.shot});
    // Each row is file number, field record and shot. The listed number goes into the header as
    // the field record, while shots count from 7 by files written, so the missing 1002 leaves no
    // gap between 7 and 8.
    EXPECT_EQ(seen, (std::vector<std::array<std::int32_t, 3>>{{1008, 1008, 7},
                                                              {1008, 1008, 7},
                                                              {1008, 1008, 7},
                                                              {1000, 1000, 8},
                                                              {1000, 1000, 8},
                                                              {1000, 1000, 8}}));
    ASSERT_EQ(heard.missing.size(), 1u);
    EXPECT_EQ(heard.missing[0], (dir / "absent.sg2").string());
    // Stays empty even where ABSENT.SG2 lies beside it, unlike in a numbered sequence, which does
    // look for another letter case.
    EXPECT_EQ(heard.other_cases[0], "");
    EXPECT_EQ(heard.reels, 1);
}

}  // namespace
}  // namespace trimbora::survey
