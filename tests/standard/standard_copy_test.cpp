/*
 * Builds little SEG-Y files in memory, writes them to a temporary folder, runs write_standard_copy
 * on them and checks what comes out. The rev 1 tests read the copy back through segy_reader and
 * compare it with the input field by field, while the rev 2 tests read raw bytes and use a rev 1
 * copy of the same input as their reference. noisy_file supplies the input of both suites that run
 * over the text and sample options. The refusal tests check which exception is thrown and that the
 * files on disk stay as they were. Each test makes its own temp_dir, so no test depends on another
 * having run.
 */
#include "standard/standard_copy.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <bit>
#include <cerrno>
#include <iterator>

#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/version.h"
#include "rev2_standard_fields.h"
#include "segy/byte_numbers.h"
#include "segy/ebcdic.h"
#include "segy/ibm_to_ieee.h"
#include "segy/rev1_fields.h"
#include "segy/segy_reader.h"
#include "support/segy_builder.h"
#include "support/test_files.h"

namespace trimbora::standard {
namespace {

using platform::byte_order;
using testing::add_trace;
using testing::big_endian;
using testing::names_in;
using testing::put16;
using testing::put32;
using testing::rev2_binary_fields;
using testing::segy_builder;
using testing::start_segy;
using testing::temp_dir;
using testing::text_of;
using testing::value_of;
using testing::write_file;

// Deterministic bytes that differ from field to field, so that a field swapped with the wrong
// width or at the wrong place changes value.
struct noise {
    std::uint32_t state = 12345;
    // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on every platform. The
    // byte comes from bits 16 to 23 of the new state, as the low bits of such a generator repeat
    // with short periods. From 12345 the state becomes 3554416254, whose byte is 220.
    unsigned char next() {
        state = state * 1103515245u + 12345u;
        return static_cast<unsigned char>(state >> 16);
    }
};

// A little-endian file as trimbora writes it, every header byte filled, traces of the given
// lengths.
segy_builder noisy_file(const std::vector<std::size_t>& lengths, std::uint16_t reel_samples) {
    noise n;
    auto file = start_segy(byte_order::little, segy::ibm_format_code, reel_samples);
    // Each 160-byte slot of the text gets 40 printable characters (codes 32 to 126) and then 120
    // zeros, so the copy has both text to map and zero bytes to turn into spaces.
    for (std::size_t i = 0; i < segy::text_header_bytes; ++i)
        file.bytes[i] = i % 160 < 40 ? static_cast<unsigned char>(32 + i % 95) : 0;
    for (std::size_t i = segy::text_header_bytes; i < segy::reel_header_bytes; ++i)
        file.bytes[i] = n.next();
    // These four fields are set again after the noise has covered them. A random format code or
    // sample count would describe another file than the one built here, and a zero revision and
    // flag leave the copy something to fill in.
    put16(file, 0, segy::byte::reel::sample_format_code, segy::ibm_format_code);
    put16(file, 0, segy::byte::reel::samples_per_trace, reel_samples);
    put16(file, 0, segy::byte::reel::revision, 0);
    put16(file, 0, segy::byte::reel::fixed_length_flag, 0);
    for (std::size_t length : lengths) {
        std::vector<std::uint32_t> samples(length);
        for (auto& s : samples)
            s = static_cast<std::uint32_t>(n.next()) << 24 | n.next() << 16 | n.next() << 8 |
                n.next();
        const std::size_t at = add_trace(file, samples);
        // add_trace returns the offset of the trace's header, so the noise covers the header alone
        // and not the samples behind it.
        for (std::size_t i = 0; i < segy::trace_header_bytes; ++i)
            file.bytes[at + i] = n.next();
        // The count has to be restored after the noise, because it tells a reader where the next
        // trace starts. Being 16 bits wide, it limits the lengths to 65535.
        put16(file, at, segy::byte::trace::sample_count, static_cast<std::uint16_t>(length));
    }
    return file;
}

// Reads a field's value in the given byte order, so that records of opposite orders can be
// compared as numbers. `first` is the byte number that the record's first byte has in the field
// table: with first = 1, as the calls here pass, a field at byte 3217 is read at position 3217. A
// width other than 2 is read as four bytes.
std::uint32_t field(const unsigned char* record, const segy::rev1_field& f, std::size_t first,
                    byte_order order) {
    return f.width == 2 ? segy::uint16_at(record, f.byte - first + 1, order)
                        : segy::uint32_at(record, f.byte - first + 1, order);
}

// The members stand in the order in which the tests unpack them and hand them on to
// write_standard_copy, so swapping them here would silently swap the options.
struct options_case {
    bool ascii;
    bool ieee;
};

class StandardCopyTest : public ::testing::TestWithParam<options_case> {};

// The copy read back as big-endian holds the original's value in every field, the samples'
// words (or their IEEE values) and the text mapped byte by byte.
TEST_P(StandardCopyTest, HoldsEveryFieldAndSampleOfTheOriginal) {
    const auto [ascii, ieee] = GetParam();
    // The lengths include an empty trace and the largest count that 16 bits hold. They also differ
    // from one another, which is why the summary and the header flag must both deny a fixed
    // length.
    const std::vector<std::size_t> lengths = {5, 5, 0, 17, 5, 65535, 1};
    const auto original = noisy_file(lengths, 5);
    temp_dir dir;
    write_file(dir / "in.sgy", original.bytes);
    const copy_summary summary =
        write_standard_copy((dir / "in.sgy").string(), (dir / "out.sgy").string(), {ascii, ieee});
    EXPECT_EQ(summary.traces, lengths.size());
    EXPECT_FALSE(summary.fixed_length);

    segy::segy_reader in;
    segy::segy_reader out;
    segy::open_segy(in, (dir / "in.sgy").string());
    segy::open_segy(out, (dir / "out.sgy").string());
    EXPECT_EQ(out.order, byte_order::big);
    EXPECT_EQ(out.format_code, ieee ? segy::ieee_format_code : segy::ibm_format_code);
    // Sizes agree whatever the options, since IBM and IEEE samples both take four bytes and text
    // is mapped one byte to one byte.
    EXPECT_EQ(out.size, in.size);

    for (std::size_t i = 0; i < segy::text_header_bytes; ++i) {
        // A zero byte counts as a space before the mapping, so it arrives as a space in ASCII and
        // as the EBCDIC space otherwise.
        const unsigned char c = in.reel[i] == 0 ? ' ' : in.reel[i];
        ASSERT_EQ(out.reel[i], ascii ? c : segy::ascii_to_ebcdic(c)) << "text byte " << i + 1;
    }
    // The copy sets these four fields itself, so they may differ from the input's. They are left
    // out of the comparison below and checked one by one around it.
    const std::set<std::size_t> bookkeeping = {
        segy::byte::reel::sample_format_code, segy::byte::reel::revision,
        segy::byte::reel::fixed_length_flag, segy::byte::reel::extended_text_headers};
    for (const segy::rev1_field& f : segy::binary_header_fields()) {
        if (bookkeeping.count(f.byte)) continue;
        EXPECT_EQ(field(out.reel.data(), f, 1, byte_order::big),
                  field(in.reel.data(), f, 1, byte_order::little))
            << f.byte << " " << f.name;
    }
    EXPECT_EQ(segy::reel_uint16(out, segy::byte::reel::revision), 0x0100);
    EXPECT_EQ(segy::reel_uint16(out, segy::byte::reel::fixed_length_flag), 0);
    EXPECT_EQ(segy::reel_uint16(out, segy::byte::reel::extended_text_headers), 0);

    segy::segy_trace a;
    segy::segy_trace b;
    for (std::size_t t = 0; t < lengths.size(); ++t) {
        // Both readers advance together, and ASSERT ends the test when either runs out, since the
        // comparisons below would otherwise look at a trace that was not read.
        ASSERT_TRUE(segy::next_trace(in, a));
        ASSERT_TRUE(segy::next_trace(out, b));
        for (const segy::rev1_field& f : segy::trace_header_fields())
            EXPECT_EQ(field(b.header, f, 1, byte_order::big), field(a.header, f, 1, a.order))
                << "trace " << t + 1 << " byte " << f.byte << " " << f.name;
        // The counts must agree before the loop indexes both sample arrays with the one count.
        ASSERT_EQ(b.count, a.count);
        for (std::size_t k = 0; k < a.count; ++k)
            ASSERT_EQ(b.samples[k], ieee ? segy::ibm_to_ieee_bits(a.samples[k]) : a.samples[k])
                << "trace " << t + 1 << " sample " << k + 1;
    }
    // One more read must find nothing, which catches a copy with extra traces at its end.
    EXPECT_FALSE(segy::next_trace(out, b));
}

INSTANTIATE_TEST_SUITE_P(Options, StandardCopyTest,
                         ::testing::Values(options_case{false, false}, options_case{true, false},
                                           options_case{false, true}, options_case{true, true}));

struct bookkeeping_case {
    const char* name;
    std::vector<std::size_t> lengths;
    std::uint16_t revision, flag, extended;
    std::uint32_t first_sequence;  // bytes 1-4 and 5-8 of every trace
    std::uint16_t expected_revision, expected_flag;
    bool expected_fixed;
};

TEST(StandardCopyBookkeeping, FillsRev1FieldsTheFileLeavesZero) {
    // A zero revision becomes 0x0100, and a zero flag becomes 1 only if every trace has the reel
    // header's 4 samples: {3, 3} has equal traces and still gets 0, while a file without traces
    // gets 1. Values that are given survive, so in the last row revision 0x0200, flag 7 and
    // sequence number 70 are kept. There the summary still says false, as it reports the real
    // lengths 4 and 3 and not the flag.
    const bookkeeping_case cases[] = {
        {"equal lengths", {4, 4, 4}, 0, 0, 0, 0, 0x0100, 1, true},
        {"mixed lengths", {4, 3, 4}, 0, 0, 0, 0, 0x0100, 0, false},
        {"another reel count", {3, 3}, 0, 0, 0, 0, 0x0100, 0, false},
        {"no trace", {}, 0, 0, 0, 0, 0x0100, 1, true},
        {"values given", {4, 3}, 0x0200, 7, 5, 70, 0x0200, 7, false},
    };
    for (const bookkeeping_case& c : cases) {
        auto file = start_segy(byte_order::little, segy::ibm_format_code, 4);
        put16(file, 0, segy::byte::reel::revision, c.revision);
        put16(file, 0, segy::byte::reel::fixed_length_flag, c.flag);
        // Unlike the other given values this one is not kept: the row that sets 5 expects 0 in the
        // copy as well.
        put16(file, 0, segy::byte::reel::extended_text_headers, c.extended);
        for (std::size_t n : c.lengths)
            add_trace(file, std::vector<std::uint32_t>(n, 0x41100000),
                      {{segy::byte::trace::sequence_in_line, c.first_sequence},
                       {segy::byte::trace::sequence_in_file, c.first_sequence}});
        temp_dir dir;
        write_file(dir / "in.sgy", file.bytes);
        const auto summary =
            write_standard_copy((dir / "in.sgy").string(), (dir / "out.sgy").string(), {});
        EXPECT_EQ(summary.fixed_length, c.expected_fixed) << c.name;
        segy::segy_reader out;
        segy::open_segy(out, (dir / "out.sgy").string());
        EXPECT_EQ(segy::reel_uint16(out, segy::byte::reel::revision), c.expected_revision)
            << c.name;
        EXPECT_EQ(segy::reel_uint16(out, segy::byte::reel::fixed_length_flag), c.expected_flag)
            << c.name;
        EXPECT_EQ(segy::reel_uint16(out, segy::byte::reel::extended_text_headers), 0) << c.name;
        segy::segy_trace t;
        while (segy::next_trace(out, t)) {
            // Zero sequence numbers are replaced by the trace's own number, whereas a given one is
            // kept, so all traces of the last row still say 70.
            const std::uint32_t expected = c.first_sequence ? c.first_sequence : t.number;
            EXPECT_EQ(segy::trace_uint32(t, segy::byte::trace::sequence_in_line), expected)
                << c.name;
            EXPECT_EQ(segy::trace_uint32(t, segy::byte::trace::sequence_in_file), expected)
                << c.name;
        }
        // Without this count a copy that lost its traces would pass, because the loop above would
        // have had nothing to check.
        EXPECT_EQ(out.traces, c.lengths.size()) << c.name;
    }
}

// read_error selects which expectation counts: read_kind when it is true, refusal when it is
// false. The other member is filled only because the row needs a value, and is not compared.
struct refused_input {
    const char* name;
    std::vector<unsigned char> bytes;
    bool read_error;
    segy::read_error_kind read_kind;
    refusal_kind refusal;
};

std::vector<refused_input> refused_inputs() {
    std::vector<refused_input> cases;
    auto valid = start_segy(byte_order::little, segy::ibm_format_code, 2);
    add_trace(valid, {1, 2});
    add_trace(valid, {3, 4});
    auto header_cut = valid.bytes;
    // The 100 added zero bytes follow two whole traces and are too few for a 240-byte trace
    // header.
    header_cut.resize(header_cut.size() + 100);
    auto samples_cut = valid.bytes;
    // Removing one byte leaves the last sample of the second trace incomplete, while the first
    // trace is still whole.
    samples_cut.pop_back();
    auto big = start_segy(byte_order::big, segy::ibm_format_code, 2);
    add_trace(big, {1, 2});
    auto ieee = start_segy(byte_order::little, segy::ieee_format_code, 2);
    add_trace(ieee, {1, 2});
    auto format_3 = start_segy(byte_order::little, 3, 2);
    // Fillers for the member that a row does not use. They are real enumerators, so a row with the
    // wrong read_error value would be compared against them.
    const auto any = refusal_kind::not_ibm;
    const auto none = segy::read_error_kind::cannot_open;
    cases.push_back({"empty", {}, true, segy::read_error_kind::too_short, any});
    // One byte less than the 3600 that the text and binary headers take together.
    cases.push_back({"3599 bytes", std::vector<unsigned char>(3599, 0), true,
                     segy::read_error_kind::too_short, any});
    cases.push_back({"format 3", format_3.bytes, true, segy::read_error_kind::unknown_format, any});
    cases.push_back(
        {"header cut short", header_cut, true, segy::read_error_kind::header_cut_short, any});
    cases.push_back(
        {"samples cut short", samples_cut, true, segy::read_error_kind::samples_cut_short, any});
    cases.push_back({"big-endian", big.bytes, false, none, refusal_kind::already_big_endian});
    cases.push_back({"IEEE samples", ieee.bytes, false, none, refusal_kind::not_ibm});
    return cases;
}

// A refused input leaves an existing OUT as it was and no file of its own behind.
TEST(StandardCopyRefusals, LeaveNoPartialOutput) {
    for (const refused_input& c : refused_inputs()) {
        temp_dir dir;
        write_file(dir / "in.sgy", c.bytes);
        // The existing output has known content, so the check after the refusal can tell an
        // untouched file from one that was emptied or replaced.
        testing::write_text(dir / "out.sgy", "old");
        try {
            write_standard_copy((dir / "in.sgy").string(), (dir / "out.sgy").string(), {});
            // Reached only if nothing was thrown. Without it an input that is wrongly accepted
            // would not be reported here.
            ADD_FAILURE() << c.name << ": copied";
        } catch (const segy::read_error& e) {
            EXPECT_TRUE(c.read_error) << c.name;
            EXPECT_EQ(e.kind, c.read_kind) << c.name;
        } catch (const refusal& r) {
            EXPECT_FALSE(c.read_error) << c.name;
            EXPECT_EQ(r.kind, c.refusal) << c.name;
        }
        EXPECT_EQ(text_of(dir / "out.sgy"), "old") << c.name;
        // The folder must hold exactly these two names, so a temporary file left by the refused
        // copy would show up as a third.
        EXPECT_EQ(names_in(dir.path), (std::vector<std::string>{"in.sgy", "out.sgy"})) << c.name;
    }
}

TEST(StandardCopyRefusals, NeverOverwriteTheInput) {
    auto file = start_segy(byte_order::little, segy::ibm_format_code, 1);
    add_trace(file, {0x41100000});
    temp_dir dir;
    write_file(dir / "in.sgy", file.bytes);
    // A hard link is a second name for the same data and resolves to a different path, so
    // comparing paths alone would not recognise it as the input.
    std::filesystem::create_hard_link(dir / "in.sgy", dir / "hard.sgy");
    std::filesystem::create_symlink(dir / "in.sgy", dir / "soft.sgy");
    std::filesystem::create_directory(dir / "sub");
    const std::string in = (dir / "in.sgy").string();
    // Four ways to name the input: its own path, a hard link, a symbolic link and a detour through
    // a subfolder. The folder "sub" is created beforehand so that the detour can be resolved.
    const std::string outs[] = {in, (dir / "hard.sgy").string(), (dir / "soft.sgy").string(),
                                (dir / "sub" / ".." / "in.sgy").string()};
    for (const std::string& out : outs) {
        try {
            write_standard_copy(in, out, {});
            ADD_FAILURE() << out << ": copied over the input";
        } catch (const refusal& r) {
            EXPECT_EQ(r.kind, refusal_kind::same_file) << out;
        }
        // Checked after every attempt, since all four share one input and damage done by one would
        // spoil the next.
        EXPECT_EQ(testing::read_bytes(dir / "in.sgy"), file.bytes) << out;
    }
}

TEST(StandardCopyRefusals, ReportAFolderThatCannotHoldTheCopy) {
    auto file = start_segy(byte_order::little, segy::ibm_format_code, 1);
    add_trace(file, {0x41100000});
    temp_dir dir;
    write_file(dir / "in.sgy", file.bytes);
    try {
        // The folder "none" is never created, so opening the output fails, and the refusal has to
        // pass on the system's error number.
        write_standard_copy((dir / "in.sgy").string(), (dir / "none" / "out.sgy").string(), {});
        ADD_FAILURE() << "copied into a missing folder";
    } catch (const refusal& r) {
        EXPECT_EQ(r.kind, refusal_kind::cannot_open_output);
        EXPECT_EQ(r.error_number, ENOENT);
    }
}

class Rev2CopyTest : public ::testing::TestWithParam<options_case> {};

// The rev 2.1 copy of a file whose every binary header byte a dictionary could have filled: each
// rev 2.1 field holds its own value, every rev 1 field, sample and trace header byte what the rev
// 1 copy holds, but for the time basis (the first trace's, in every trace) and 233-240 (zero).
TEST_P(Rev2CopyTest, HoldsTheRev2FieldsAndEveryRev1ValueOfTheRev1Copy) {
    const auto [ascii, ieee] = GetParam();
    // Four traces of 5 samples match the reel header's count, so this file has a fixed length,
    // unlike the one in the rev 1 test.
    auto original = noisy_file({5, 5, 5, 5}, 5);
    put16(original, segy::reel_header_bytes, 167, 4);  // the first trace's time basis: UTC
    // The second trace starts 240 header bytes and 5 samples of 4 bytes after the first, at offset
    // 3860. Its time basis of 2 differs from the first trace's 4, which shows that the copy takes
    // the first one's for all.
    put16(original, segy::reel_header_bytes + 240 + 20, 167, 2);
    temp_dir dir;
    write_file(dir / "in.sgy", original.bytes);
    write_standard_copy((dir / "in.sgy").string(), (dir / "rev1.sgy").string(), {ascii, ieee});
    write_standard_copy((dir / "in.sgy").string(), (dir / "rev2.sgy").string(),
                        {ascii, ieee, true});
    const auto rev1 = testing::read_bytes(dir / "rev1.sgy");
    const auto rev2 = testing::read_bytes(dir / "rev2.sgy");
    ASSERT_EQ(rev2.size(), rev1.size());

    // Takes byte numbers that count from 1 and include both ends, as the standard gives them. The
    // values are doubles so that one array can serve integer and floating-point fields.
    const auto rev1_value = [&](std::size_t first, std::size_t last) {
        return static_cast<double>(big_endian(rev1, first, last));
    };
    // The entries follow the order of rev2_binary_fields, and the static_assert below compares
    // only the lengths, so a change to that table must be made at the same place here. 16909060 is
    // 0x01020304, stored big-endian as the bytes 1, 2, 3, 4. The 4 just before 3600 is the number
    // of traces, and 3600 is the offset of the first one.
    const double expected[] = {rev1_value(3213, 3214),
                               0,
                               rev1_value(3221, 3222),
                               0,
                               0,
                               0,
                               0,
                               16909060,
                               2,
                               1,
                               rev1_value(3503, 3504),
                               0,
                               0,
                               4,
                               4,
                               3600,
                               0};
    static_assert(std::size(expected) == std::size(rev2_binary_fields));
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(value_of(rev2, rev2_binary_fields[i]), expected[i])
            << rev2_binary_fields[i].first << " " << rev2_binary_fields[i].name;
    // The array above takes this value from the rev 1 copy, so both copies could be wrong
    // together. This line pins it to 1.
    EXPECT_EQ(rev1_value(3503, 3504), 1);  // fixed length, written after the last trace

    // Rev 1's fields (3201-3260), and the bytes that neither revision assigns, as the rev 1 copy.
    for (const auto& [first, last] : {std::pair{3201, 3260}, {3301, 3500}, {3533, 3600}})
        for (int b = first; b <= last; ++b)
            ASSERT_EQ(rev2[b - 1], rev1[b - 1]) << "reel byte " << b;
    // Each step covers one trace of 260 bytes, so `at` takes the offsets 3600, 3860, 4120 and
    // 4380.
    for (std::size_t at = segy::reel_header_bytes; at < rev1.size(); at += 240 + 4 * 5) {
        for (std::size_t b = 1; b <= 240 + 4 * 5; ++b) {
            const bool time_basis = b == 167 || b == 168;
            const bool unassigned = b >= 233 && b <= 240;
            // The time basis 4 is a big-endian 16-bit value, hence 0 in byte 167 and 4 in byte
            // 168. Bytes 233 to 240 held noise in the input and must be zero here; the rest,
            // samples included, must equal the rev 1 copy.
            const unsigned char want = time_basis   ? (b == 168 ? 4 : 0)
                                       : unassigned ? 0
                                                    : rev1[at + b - 1];
            ASSERT_EQ(rev2[at + b - 1], want) << "trace at " << at << ", byte " << b;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Options, Rev2CopyTest,
                         ::testing::Values(options_case{false, false}, options_case{true, false},
                                           options_case{false, true}, options_case{true, true}));

// The standard's card layout, seen in an ASCII copy: "C", the card's number in two columns, a
// space, the first 76 bytes of the card; C38 who made it from what, C39 and C40 the standard's.
TEST(Rev2CopyText, NumbersEveryCardAndEndsWithTheStandardsLines) {
    auto file = start_segy(byte_order::little, segy::ibm_format_code, 1);
    // Four characters longer than the 76 that fit after the card's number, so card 1 must come out
    // cut.
    const std::string long_card(80, 'L');
    std::copy(long_card.begin(), long_card.end(), file.bytes.begin());  // slot 1: card 1
    const std::string note = "NOTE TWO";
    // A slot of 160 bytes spans two cards of 80, so slot k starts card 2k - 1: slot 2 starts card
    // 3, and slot 20 starts card 39.
    std::copy(note.begin(), note.end(), file.bytes.begin() + 160);  // slot 2: card 3
    const std::string last = "SLOT TWENTY";
    // This text lies where the standard's own line belongs, and the copy must drop it in favour of
    // that line.
    std::copy(last.begin(), last.end(), file.bytes.begin() + 19 * 160);  // slot 20: card 39
    add_trace(file, {0x41100000});
    temp_dir dir;
    // The name contains a space and is expected on card 38 without its folder.
    write_file(dir / "line 7.sgy", file.bytes);
    write_standard_copy((dir / "line 7.sgy").string(), (dir / "out.sgy").string(),
                        {.ascii_text = true, .rev2 = true});
    const auto copy = testing::read_bytes(dir / "out.sgy");
    // Cards count from 1, so card 38 is the 80 bytes from offset 2960.
    const auto card = [&](int n) {
        return std::string(copy.begin() + (n - 1) * 80, copy.begin() + n * 80);
    };
    // The text must not exceed 80 characters: the subtraction is unsigned and would wrap to a huge
    // count, making append throw.
    const auto padded = [](std::string text) { return text.append(80 - text.size(), ' '); };
    EXPECT_EQ(card(1), "C 1 " + std::string(76, 'L'));
    EXPECT_EQ(card(2), padded("C 2"));
    EXPECT_EQ(card(3), padded("C 3 NOTE TWO"));
    EXPECT_EQ(card(37), padded("C37"));
    EXPECT_EQ(card(38), padded("C38 trimbora-standard " + std::string(platform::version) +
                               " from line 7.sgy, 1 file"));
    EXPECT_EQ(card(39), padded("C39 SEG-Y_REV2.1"));
    EXPECT_EQ(card(40), padded("C40 END TEXTUAL HEADER"));
}

#ifndef _WIN32
// An output that cannot be gone back to keeps 0 as the number of traces.
TEST(Rev2CopyCount, IsZeroWhereTheOutputCannotBeGoneBackTo) {
    auto file = start_segy(byte_order::little, segy::ibm_format_code, 1);
    add_trace(file, {0x41100000});
    add_trace(file, {0x41100000});
    temp_dir dir;
    write_file(dir / "in.sgy", file.bytes);
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::vector<unsigned char> got;
    // The reader needs a thread of its own, because opening a FIFO for writing waits until someone
    // opens it for reading, and the other way round.
    std::thread reader([&] { got = testing::read_bytes(dir / "pipe"); });
    write_standard_copy((dir / "in.sgy").string(), (dir / "pipe").string(), {.rev2 = true});
    // `got` is filled by the reader thread, so it may be looked at only after the join. The reader
    // finishes once the writer has closed its end.
    reader.join();
    // Each trace takes 240 header bytes and one 4-byte sample, which makes 4088 bytes in all.
    ASSERT_EQ(got.size(), 3600u + 2 * 244);
    // The number of traces is known only after the last one, when the header has already gone down
    // the pipe. The offset of the first trace is known from the start and is therefore present.
    EXPECT_EQ(big_endian(got, 3513, 3520), 0u);
    EXPECT_EQ(big_endian(got, 3521, 3528), 3600u);
}
#endif

}  // namespace
}  // namespace trimbora::standard
