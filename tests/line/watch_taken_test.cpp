// The taken list's lines read back as they were written, names with spaces and all; lines that
// are not one (cut short by a crash, edited by hand) are not taken for one.
#include <gtest/gtest.h>

#include <string>

#include "line/watch_taken.h"

namespace trimbora::line {
namespace {

TEST(TakenList, ALineReadsBackAsItWasWritten) {
    const taken_file files[] = {
        {1, 787132, 1767484800123456789, 48, 783120, 0x9ae16a3b2f90404f, "1001.dat"},
        {12, 0, -4638641924332607351, 0, 3600, 0, "shot 12 (again).dat"},
    };
    for (const taken_file& file : files) {
        const std::string line = taken_line(file);
        EXPECT_EQ(line.back(), '\n');
        taken_file back;
        ASSERT_TRUE(read_taken_line(line, back)) << line;
        EXPECT_EQ(back.order, file.order);
        EXPECT_EQ(back.size, file.size);
        EXPECT_EQ(back.modified, file.modified);
        EXPECT_EQ(back.traces, file.traces);
        EXPECT_EQ(back.output_end, file.output_end);
        EXPECT_EQ(back.content, file.content);
        EXPECT_EQ(back.name, file.name);
    }
    EXPECT_EQ(taken_line(files[0]),
              "1 787132 1767484800123456789 48 783120 9ae16a3b2f90404f 1001.dat\n");
}

TEST(TakenList, WhatIsNotALineIsNotTaken) {
    for (const char* line : {"", "\n", "1 787132 1767484800123456789 48 783120\n",
                             "1 787132 1767484800123456789 48 783120 9ae16a3b2f90404f \n",
                             "one 787132 1767484800123456789 48 783120 9ae1 1001.dat\n"}) {
        taken_file file;
        EXPECT_FALSE(read_taken_line(line, file)) << line;
    }
}

TEST(TakenList, TheChecksumTellsFilesOfOneSizeApart) {
    const unsigned char a[] = {0x55, 0x3A, 1, 2};
    const unsigned char b[] = {0x55, 0x3A, 2, 1};
    EXPECT_NE(content_sum(a, 4), content_sum(b, 4));
    // FNV-1a's published value for the empty input and for "a".
    EXPECT_EQ(content_sum(nullptr, 0), 0xcbf29ce484222325u);
    const unsigned char letter[] = {'a'};
    EXPECT_EQ(content_sum(letter, 1), 0xaf63dc4c8601ec8cu);
}

}  // namespace
}  // namespace trimbora::line
