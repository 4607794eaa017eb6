// A SEG-2 file read through the reader and matched with a dictionary, with no console anywhere:
// what the layers report is the whole account of what a conversion would store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keywords/apply_keyword_string.h"
#include "keywords/dictionary.h"
#include "seg2/seg2_reader.h"
#include "support/seg2_reader_buffers.h"
#include "support/seg2_writer.h"
#include "support/test_files.h"

namespace trimbora::keywords {
namespace {

// One event, flattened for comparison.
struct seen {
    std::string text;
    std::size_t line = 0;  // the dictionary line met; 0 for no match
    bool undefined = false;
    std::vector<std::string> stores;  // "trace 117/2=250" and the like
    // The defaulted comparison takes in every member, so a different row, undefined mark or order
    // of stores fails the match at the end, not just a different text.
    bool operator==(const seen&) const = default;
};

// Joins part, first byte, byte count and value, so that 250 stored in the two bytes from trace
// byte 117 reads "trace 117/2=250". Any part other than the trace header comes out as "reel".
std::string describe(const stored_value& v) {
    return std::string(v.header == header_part::trace ? "trace " : "reel ") +
           std::to_string(v.first_byte) + "/" + std::to_string(v.byte_count) + "=" +
           std::to_string(v.value);
}

// Lets GoogleTest print a mismatch in readable form; "@0" marks a string that met no row.
std::ostream& operator<<(std::ostream& os, const seen& s) {
    os << s.text << " @" << s.line << (s.undefined ? " undefined" : "");
    for (const std::string& store : s.stores)
        os << " " << store;
    return os;
}

TEST(ReaderEffects, ReportWhichRowsEachStringMetAndWhatTheyStoredWhere) {
    const keyword_table table = parse_keyword_table(
        "* a comment\n"
        "SAMPLE_INTERVAL 1 59 1000000\n"
        "CLIENT 3 1\n"
        "RECEIVER_LOCATION 5 2 100 41\n"
        "ACQUISITION_TIME 5 0 1 81 82 83\n"
        "STRANGE 8 0\n");
    testing::seg2_file file;
    file.order = platform::byte_order::big;
    file.strings = {"CLIENT ACME", "ACQUISITION_TIME 10:30:41", "ACQUISITION_TIME_UTC 09:30:41"};
    file.traces = {testing::int16_trace({1, 2})};
    file.traces[0].strings = {"SAMPLE_INTERVAL 0.00025", "RECEIVER_LOCATION -1.5", "STRANGE 1",
                              "NOISE 3"};
    testing::temp_dir dir;
    testing::write_bytes(dir / "1001.dat", testing::build_seg2(file));

    testing::seg2_reader_buffers buffers;
    seg2::seg2_reader reader = testing::make_reader(buffers);
    ASSERT_TRUE(seg2::open_seg2_file(reader, (dir / "1001.dat").string()));

    segy::headers headers;
    std::vector<seen> events;
    const auto apply = [&](std::string_view text) {
        apply_keyword_string(table, text, headers, [&](const keyword_event& event) {
            seen s;
            s.text = std::string(event.text);
            if (event.row) {
                s.line = event.row->line_number;
                s.undefined = event.effect->undefined_function;
                for (std::size_t i = 0; i < event.effect->count; ++i)
                    s.stores.push_back(describe(event.effect->stored[i]));
            }
            events.push_back(s);
        });
    };
    // The file block's strings come first, then the trace descriptor has to be ready before the
    // trace's strings are read. The expected events stand in this order.
    seg2::read_file_block(reader, apply);
    ASSERT_EQ(seg2::read_next_trace_descriptor(reader), seg2::trace_step::ready);
    seg2::read_trace_strings(reader, apply);
    EXPECT_EQ(seg2::read_next_trace_descriptor(reader), seg2::trace_step::no_more_traces);

    const std::vector<seen> expected = {
        {"CLIENT ACME", 3, false, {"reel 1/80=11"}},
        {"ACQUISITION_TIME 10:30:41",
         5,
         false,
         {"trace 161/2=10", "trace 163/2=30", "trace 165/2=41"}},
        // The prefix trap: the short keyword's row meets the UTC string too, which wins.
        {"ACQUISITION_TIME_UTC 09:30:41",
         5,
         false,
         {"trace 161/2=9", "trace 163/2=30", "trace 165/2=41"}},
        {"SAMPLE_INTERVAL 0.00025", 2, false, {"trace 117/2=250"}},
        {"RECEIVER_LOCATION -1.5", 4, false, {"trace 81/4=-150"}},
        {"STRANGE 1", 6, true, {}},
        {"NOISE 3", 0, false, {}},
    };
    EXPECT_EQ(events, expected);
    // These positions count two-byte words from 1: word 59 starts at byte 2 x 59 - 1 = 117 and
    // word 41 at byte 81. The values are 0.00025 x 1000000 = 250 and -1.5 x 100 = -150.
    EXPECT_EQ(headers.trace.word(59), 250);
    EXPECT_EQ(headers.trace.int32(41), -150);
}

}  // namespace
}  // namespace trimbora::keywords
