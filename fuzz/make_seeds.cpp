// Writes the seed corpora of the two fuzz targets: small SEG-2 files built with the fixture
// writer (every data format, both byte orders, the string list shapes the reader knows, and a
// few damaged files), and dictionaries with strings for every keyword function.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixed_dictionary.h"
#include "support/seg2_writer.h"

namespace {

using namespace trimbora::testing;
namespace fs = std::filesystem;

// These keywords have entries in the fixed dictionary under codes 2, 3, 5 and 6; the strings of
// trace_strings add codes 1 and 4, so a file holding both sets exercises codes 1 to 6.
std::vector<string_entry> file_strings() {
    return {"ACQUISITION_DATE 12/MAR/1996", "ACQUISITION_TIME 10:23:45",
            "TRACE_SORT AS_ACQUIRED",       "UNITS METERS",
            "CLIENT survey client",         "NOTE LINE 7"};
}

// Only the channel number depends on the argument; the other strings are the same for each trace
// of a file.
std::vector<string_entry> trace_strings(int channel) {
    return {"CHANNEL_NUMBER " + std::to_string(channel),
            "SAMPLE_INTERVAL 0.00025",
            "DELAY -0.010",
            "DESCALING_FACTOR 0.0025",
            "RECEIVER_LOCATION 25 4",
            "SOURCE_LOCATION 12.5 -3.25",
            "TRACE_TYPE SEISMIC_DATA",
            "STACK 2"};
}

// The values sit at the edges of each format: both ends of the integer ranges, 16777217 (2^24 + 1,
// the first whole number a float cannot hold), and doubles too large or too small for a float. A
// code without its own case gets the doubles of format 5.
seg2_trace sample_trace(int format) {
    switch (format) {
        case 1:
            return int16_trace({0, 1, -1, 32767, -32768});
        case 2:
            return int32_trace({0, 16777217, -2147483647 - 1, 2147483647, -3});
        // Each group is one word of four 4-bit shifts, then up to four mantissas: 0x4321 holds the
        // shifts 1, 2, 3 and 4 from its low end up. Read as one's complement, 0xFFFF is a negative
        // zero, 0x8000 is -32767 and 0xFFFE is -1.
        case 3:
            // Two whole groups and a partial one of two samples.
            return packed20_trace({{0x4321, {1, 0xFFFF, 0x7FFF, 0x8000}},
                                   {0xF0F0, {1, 0xFFFF, 0x7FFF, 0x8000}},
                                   {0x0021, {5, 0xFFFE}}});
        case 4:
            return float32_trace({0.0f, 1.5f, -2.25f, 1e30f, -1e-30f});
        default:
            return float64_trace({0.0, 1.0 / 3.0, -2.5, 1e300, 5e-324});
    }
}

// A well-formed file that most of the special seeds start from and then alter in one respect. Both
// traces hold the same samples and differ only in their channel number.
seg2_file two_trace_file(int format, byte_order order) {
    seg2_file file;
    file.order = order;
    file.strings = file_strings();
    for (int channel = 1; channel <= 2; ++channel) {
        seg2_trace trace = sample_trace(format);
        trace.strings = trace_strings(channel);
        file.traces.push_back(trace);
    }
    return file;
}

// The directory must exist already. File names are fixed, so a second run replaces the seeds
// instead of adding to them.
void write_conversion_seeds(const fs::path& dir) {
    int count = 0;
    const auto put = [&](const std::string& name, const std::vector<unsigned char>& bytes) {
        write_bytes(dir / name, bytes);
        ++count;
    };
    for (int format = 1; format <= 5; ++format) {
        put("format" + std::to_string(format) + "-little.seg2",
            build_seg2(two_trace_file(format, byte_order::little)));
        put("format" + std::to_string(format) + "-big.seg2",
            build_seg2(two_trace_file(format, byte_order::big)));
    }

    // A pointer sub-block larger than its pointers, as recorders reserve it.
    seg2_file roomy = two_trace_file(1, byte_order::little);
    roomy.pointer_block_size = 64;
    put("reserved-pointers.seg2", build_seg2(roomy));

    // File strings alone, with no trace to follow them.
    seg2_file empty;
    empty.strings = file_strings();
    put("no-traces.seg2", build_seg2(empty));

    // String entries of every awkward shape: too long, empty, unterminated, padded.
    seg2_file odd = two_trace_file(4, byte_order::big);
    // The 120 characters exceed the 99 that a string list entry can hand on. The sizes count the
    // entry's 2-byte offset too: "NOTE unterminated" has 17 characters, so 19 leaves no room for a
    // closing zero, while 40 leaves padding after "UNITS FEET".
    odd.strings = {string_entry(std::string(120, 'N')), string_entry("", 2),
                   string_entry("NOTE unterminated", 19, false), string_entry("UNITS FEET", 40),
                   "ACQUISITION_DATE 29/02/1996"};
    put("odd-strings.seg2", build_seg2(odd));

    seg2_file bad_format = two_trace_file(2, byte_order::little);
    // Only the second trace gets a code outside 1 to 5, so a valid trace comes before it. Its data
    // stay 32-bit integers.
    bad_format.traces[1].format = 6;
    put("bad-format.seg2", build_seg2(bad_format));

    seg2_file reversed_id = two_trace_file(1, byte_order::little);
    // A SEG-2 trace block starts with the id 0x4422; this is the same id with its two bytes
    // swapped, in the first trace only.
    reversed_id.traces[0].block_id_bytes = 0x2244;
    put("reversed-trace-id.seg2", build_seg2(reversed_id));

    // The bytes are removed after the file is built, so its pointers and sizes still describe the
    // full length.
    std::vector<unsigned char> cut = build_seg2(two_trace_file(3, byte_order::big));
    cut.resize(cut.size() - 7);
    put("cut-short.seg2", cut);
    std::printf("%d conversion seeds in %s\n", count, dir.c_str());
}

void write_keyword_seeds(const fs::path& dir) {
    // Each example is a dictionary, a zero byte, then strings separated by zero bytes. The zeros
    // are added as single characters because one inside a literal would end its conversion to
    // std::string. The later examples try more values than targets, numbers such as "-nan",
    // "0x1p3" and "inf", and dates in several forms.
    const std::string examples[] = {
        std::string(trimbora::fuzzing::fixed_dictionary) + '\0' + "SAMPLE_INTERVAL 0.00025" + '\0' +
            "ACQUISITION_DATE 12/MAR/1996" + '\0' + "TRACE_TYPE DEAD" + '\0' +
            "ACQUISITION_TIME 10:23:45" + '\0' + "NOTE LINE 7" + '\0' + "UNITS FEET" + '\0' +
            "SOURCE_LOCATION 12.5 -3.25" + '\0' + "RECEIVER_LOCATION 25 4" + '\0' +
            "DESCALING_FACTOR 0.0025" + '\0' + "POLARITY 1" + '\0' + "UNLISTED 3",
        std::string("SAMPLE_INTERVAL 1 59 1000000\n") + '\0' + "SAMPLE_INTERVAL -2.7",
        std::string("TRACE_SORT 2 1615\nUNITS 2 1628\n") + '\0' + "TRACE_SORT CDP_GATHER" + '\0' +
            "UNITS feet",
        std::string("NOTE 3 2\n") + '\0' + std::string(85, 'N'),
        std::string("TRACE_TYPE 4 15\n") + '\0' + "TRACE_TYPE AUXILIARY" + '\0' + "TRACE_TYPE",
        std::string("T 5 0 1 1 2 3 4 5 6 7 8 9\n") + '\0' + "T 1:2:3 4 5 6 7 8 9 10 11",
        std::string("V 5 1 100 38 120\nW 5 2 0.5 37 119\nX 5 3 1e6 1 2\n") + '\0' + "V 12 -7" +
            '\0' + "W 1e300 -nan 0x1p3" + '\0' + "X inf 1.15",
        std::string("ACQUISITION_DATE 6 79\n") + '\0' + "ACQUISITION_DATE 31/DEC/1900" + '\0' +
            "ACQUISITION_DATE 12/03/97" + '\0' + "ACQUISITION_DATE 1996",
        std::string(
            "  CDP\t5 1 2\n*comment\n\n CDP_NUMBER 1 11 1\r\nFOO 9 0 1 2 3 4 5 6 7 8 9 10\n") +
            '\0' + "CDP_NUMBER 12",
    };
    int count = 0;
    for (const std::string& example : examples) {
        // Copying by iterators keeps the embedded zero bytes.
        std::vector<unsigned char> bytes(example.begin(), example.end());
        write_bytes(dir / ("keywords-" + std::to_string(++count)), bytes);
    }
    std::printf("%d keyword seeds in %s\n", count, dir.c_str());
}

// The report's input: a dictionary, a zero byte, then a SEG-2 file: every conversion seed behind
// the fixed dictionary, and the prefix trap behind a dictionary with lines that mean nothing.
void write_strings_seeds(const fs::path& conversion_dir, const fs::path& dir) {
    // Needs the conversion seeds on disk first, and takes whatever else the directory holds.
    // Directory order is unspecified, so the number a given seed receives may differ between runs.
    int count = 0;
    // The dictionary must contain no zero byte, since the target splits its input at the first
    // one; the SEG-2 bytes behind it may contain any number.
    const auto put = [&](const std::string& dictionary, const std::vector<unsigned char>& seg2) {
        std::vector<unsigned char> bytes(dictionary.begin(), dictionary.end());
        bytes.push_back(0);
        bytes.insert(bytes.end(), seg2.begin(), seg2.end());
        write_bytes(dir / ("strings-" + std::to_string(++count)), bytes);
    };
    for (const auto& entry : fs::directory_iterator(conversion_dir)) {
        std::ifstream file(entry.path(), std::ios::binary);
        put(trimbora::fuzzing::fixed_dictionary,
            {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
    }
    seg2_file trap = two_trace_file(2, byte_order::little);
    // ACQUISITION_TIME is a prefix of the three keywords after it, which the dictionary below does
    // not list. The note carries line breaks inside one string.
    trap.strings = {"ACQUISITION_TIME 10:30:41", "ACQUISITION_TIME_MICROSECONDS 0",
                    "ACQUISITION_TIME_UTC 09:30:41", "ACQUISITION_TIME_MICROSECONDS_UTC 0",
                    "NOTE \n two \n lines"};
    // SAMPLE_INTERVL does not match the traces' SAMPLE_INTERVAL, DELAY has a letter where its
    // function code belongs, and SOURCE_LOCATION has the target 500, beyond the 120 two-byte words
    // of a trace header.
    put("ACQUISITION_TIME 5 0 1 81 82 83\nSAMPLE_INTERVL 1 59 1000000\nDELAY l 5x 0\n"
        "CLIENT 3 22\nSOURCE_LOCATION 5 7 0 37 500 \n  *NOTE 3 1\n",
        build_seg2(trap));
    std::printf("%d strings seeds in %s\n", count, dir.c_str());
}

}  // namespace

// The directories are created here because the writers expect them. The strings seeds come last,
// as they are made from the files in the first directory.
int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: make_seeds conversion_dir keywords_dir [strings_dir]\n");
        return 2;
    }
    fs::create_directories(argv[1]);
    fs::create_directories(argv[2]);
    write_conversion_seeds(argv[1]);
    write_keyword_seeds(argv[2]);
    if (argc == 4) {
        fs::create_directories(argv[3]);
        write_strings_seeds(argv[1], argv[3]);
    }
    return 0;
}
