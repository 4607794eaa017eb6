// The parts of trimbora-line below its run: natural name order, the numbers names give, and the
// numbering of a line's files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "line/file_numbers.h"
#include "line/json_lines.h"
#include "line/line_files.h"

namespace trimbora::line {
namespace {

// Pairs in natural order, first before second. Equal-width zero padding, digit runs by value,
// and a run with a leading zero before the same digits without.
const std::pair<const char*, const char*> ordered[] = {
    {"2.dat", "10.dat"},
    {"shot_0009.sg2", "shot_0010.sg2"},
    {"a9.dat", "a10.dat"},
    {"a10.dat", "b1.dat"},
    {"1001.DAT", "1001.dat"},
    {"day1_103041000.seg2", "day10_103041000.seg2"},
    {"01.dat", "1.dat"},
    {"x.1.seg2", "x.2.seg2"},
    {"Shot_01001.sg2", "Shot_01002.sg2"},
    {"10.dat", "10a.dat"},
};

TEST(NaturalOrder, TakesDigitRunsByValue) {
    for (const auto& [first, second] : ordered) {
        EXPECT_TRUE(natural_less(first, second)) << first << " before " << second;
        EXPECT_FALSE(natural_less(second, first)) << second << " after " << first;
        EXPECT_FALSE(natural_less(first, first)) << first;
#if defined(__GLIBC__)
        // glibc's strverscmp, the order the names are meant to follow, agrees on every pair.
        EXPECT_LT(strverscmp(first, second), 0) << first << " " << second;
#endif
    }
}

#if defined(__GLIBC__)
// Names where version order is subtle: leading zeros of unequal width, zeros alone, digits at
// the end against more digits, bytes past ASCII, the empty name.
const char* const version_names[] = {
    "",
    "0",
    "00",
    "000",
    "01",
    "001",
    "010",
    "09",
    "1",
    "9",
    "10",
    "099",
    "0100",
    "1.dat",
    "01.dat",
    "001.dat",
    "10.dat",
    "010.dat",
    "a",
    "a0",
    "a00",
    "a01",
    "a1",
    "a10",
    "a010",
    "a001b",
    "a01b",
    "a1b",
    "x9y",
    "x10y",
    "x09y",
    "x009y",
    "Shot_0099",
    "Shot_01001",
    "Shot_1000",
    "1.0.9",
    "1.0.10",
    "1.01",
    "1.001",
    "v1.9",
    "v1.10",
    "\xc3\xa9t\xc3\xa9"
    "2",
    "\xc3\xa9",
    "\xff"
    "0",
    "\xff"
    "00",
    "20130107_103041000.CET",
    "20130107_9.CET",
};

int sign(int value) {
    return (value > 0) - (value < 0);
}
#endif

// Every ordered pair of the table against the order that is meant: glibc's own strverscmp,
// where the system has it (not on Windows, where the written-out order stands alone).
TEST(NaturalOrder, IsStrverscmpOnEveryPair) {
#if defined(__GLIBC__)
    for (const char* a : version_names)
        for (const char* b : version_names)
            EXPECT_EQ(sign(version_compare(a, b)), sign(strverscmp(a, b)))
                << "\"" << a << "\" against \"" << b << "\"";
#endif
    // As glibc orders them: runs with leading zeros first, as fractions (000 before 001 before
    // 00), then by value.
    const std::vector<std::string> in_version_order = {"000", "001", "00", "01", "010",
                                                       "09",  "0",   "1",  "9",  "10"};
    std::vector<std::string> names = {"1", "010", "00", "09", "0", "10", "001", "9", "01", "000"};
    std::sort(names.begin(), names.end(), natural_less);
    EXPECT_EQ(names, in_version_order);
}

// JSON text is UTF-8: well-formed sequences pass, every other byte is one \ufffd, whatever the
// bytes around it; quotes and backslashes are escaped, control bytes are spaces.
TEST(JsonLines, StringsAreUtf8WhateverBytesTheyHold) {
    const struct {
        std::string bytes;
        std::string json;
    } cases[] = {
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\x8a", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\x8a"},
        {"caf\xe9.dat", "caf\\ufffd.dat"},                     // Latin-1
        {"\xc0\x80", "\\ufffd\\ufffd"},                        // overlong NUL
        {"\xed\xa0\x80", "\\ufffd\\ufffd\\ufffd"},             // a surrogate
        {"\xf4\x90\x80\x80", "\\ufffd\\ufffd\\ufffd\\ufffd"},  // past U+10FFFF
        {"a\xe2\x82", "a\\ufffd\\ufffd"},                      // cut short at the end
        {"\xe2\x82z", "\\ufffd\\ufffdz"},                      // cut short by another
        {"\x80\xbf\xff\xfe", "\\ufffd\\ufffd\\ufffd\\ufffd"},
        {"say \"1\" \\ \x01\x7f", "say \\\"1\\\" \\\\   "},
    };
    for (const auto& c : cases) {
        json_object object;
        add(object, "name", std::string_view(c.bytes));
        EXPECT_EQ(line_of(object), "{\"name\":\"" + c.json + "\"}\n") << c.bytes;
    }
}

TEST(NameNumbers, AreReadAsTheConverterReadsAFirstName) {
    const struct {
        const char* name;
        std::int32_t number;
        const char* prefix;
    } cases[] = {
        {"1000.DAT", 1000, ""},      {"Shot_01001.sg2", 1001, "Shot_"},
        {"wghs_1.seg2", 1, "wghs_"}, {"32767.dat", 32767, ""},
        {"32768.dat", -1, ""},       {"20130107_103041000.CET.3c.cont.0.seg2", -1, ""},
        {"x.1.seg2", -1, ""},  // the digits after the first "." are not the name's
        {"notes", -1, ""},           {"7", 7, ""},
    };
    for (const auto& c : cases) {
        std::string prefix = "unchanged";
        EXPECT_EQ(name_number(c.name, prefix), c.number) << c.name;
        if (c.number >= 0) {
            EXPECT_EQ(prefix, c.prefix) << c.name;
        }
    }
}

std::vector<line_file> named(std::vector<std::string> names) {
    std::vector<line_file> files;
    for (std::string& name : names)
        files.push_back({"dir/" + name, name});
    return files;
}

TEST(LineNumbering, KeepsTheRecordersNumbersInTheirOrderWithTheGaps) {
    std::vector<line_file> files = named({"1008.DAT", "1000.DAT", "1003.DAT", "1002.DAT"});
    const numbered_line line = number_files(files);
    EXPECT_EQ(line.kind, numbering_kind::recorder_numbers);
    EXPECT_EQ(line.numbers, (std::vector<std::int16_t>{1000, 1002, 1003, 1008}));
    EXPECT_EQ(line.gaps, (std::vector<std::int32_t>{1001, 1004, 1005, 1006, 1007}));
    EXPECT_EQ(files[0].name, "1000.DAT");
    EXPECT_EQ(files[3].path, "dir/1008.DAT");
}

TEST(LineNumbering, NumbersInTheFilesOrderWhereTheNamesCannotKeepTheirs) {
    const struct {
        std::vector<std::string> names;
        numbering_kind kind;
        const char* example;
    } cases[] = {
        {{"1.DAT", "0001.dat"}, numbering_kind::value_twice, "0001.dat"},
        {{"a1.dat", "b2.dat"}, numbering_kind::mixed_prefixes, "b2.dat"},
        {{"1.dat", "20130107_103041000.seg2"},
         numbering_kind::name_does_not_fit,
         "20130107_103041000.seg2"},
    };
    for (const auto& c : cases) {
        std::vector<line_file> files = named(c.names);
        const numbered_line line = number_files(files);
        EXPECT_EQ(line.kind, c.kind) << c.example;
        EXPECT_EQ(line.example, c.example);
        EXPECT_EQ(line.numbers, (std::vector<std::int16_t>{1, 2})) << c.example;
        EXPECT_TRUE(line.gaps.empty());
        EXPECT_EQ(files[0].name, c.names[0]) << "the files keep their order";
    }
}

}  // namespace
}  // namespace trimbora::line
