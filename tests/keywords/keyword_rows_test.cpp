// The packed rows of a dictionary give back every row as it was put in, bit for bit: the
// parameters of every kind of double, any line number, code and index, names of any length,
// rows that fill pages of their own.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "keywords/keyword_table.h"

namespace trimbora::keywords {
namespace {

keyword_entry row_of(std::string name, std::int16_t code, std::int16_t index,
                     std::vector<double> parameters, std::size_t line) {
    keyword_entry row{std::move(name), code, index, {}, line};
    for (std::size_t p = 0; p < parameters.size(); ++p)
        row.parameters[p] = parameters[p];
    return row;
}

void expect_same(const keyword_entry& got, const keyword_entry& put, std::size_t r) {
    EXPECT_EQ(got.name, put.name) << "row " << r;
    EXPECT_EQ(got.function_code, put.function_code) << "row " << r;
    EXPECT_EQ(got.index, put.index) << "row " << r;
    EXPECT_EQ(got.line_number, put.line_number) << "row " << r;
    for (std::size_t p = 0; p < put.parameters.size(); ++p)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got.parameters[p]),
                  std::bit_cast<std::uint64_t>(put.parameters[p]))
            << "row " << r << ", parameter " << p + 1 << ": " << got.parameters[p] << " for "
            << put.parameters[p];
}

std::vector<keyword_entry> awkward_rows() {
    using limits = std::numeric_limits<double>;
    return {
        row_of("SAMPLE_INTERVAL", 1, 59, {1000000}, 12),
        row_of("DELAY", 1, 55, {0.001, -2.5, 0.1, 1e-7, 123.456}, 13),
        row_of("NEGATIVE_ZERO", 5, 0, {0.0, -0.0}, 14),
        row_of("LAST_ONLY", 5, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 7}, 15),
        row_of("EXTREMES", -32768, 32767,
               {limits::denorm_min(), limits::max(), -limits::min(), 1e22, 1e23, 1e-300,
                9007199254740992.0, 9007199254740993.0 * 4, 123456789012345678.0, 1.0 / 3},
               16),
        row_of("NOT_FINITE", 0, 0, {limits::infinity(), -limits::infinity(), limits::quiet_NaN()},
               17),
        // Line numbers that are not past their row number: rows built in code, and the largest.
        row_of("", 99, 0, {}, 0),
        row_of("A", 1, 1, {1}, 1),
        row_of("B\n", 3, 1, {}, std::numeric_limits<std::size_t>::max()),
        row_of(std::string(300, 'N') + "\xC3\xA9", 3, 2, {}, 3),
        // Longer than a page: a page of its own, and the rows after it on the next.
        row_of(std::string(3 << 20, 'L'), 2, 1615, {2}, 40),
        row_of("AFTER_THE_LONG_ONE", 4, 15, {-1}, 41),
    };
}

TEST(KeywordRows, GiveBackEveryRowAsItWasPutIn) {
    const std::vector<keyword_entry> put = awkward_rows();
    const keyword_table table = make_keyword_table(put);
    ASSERT_EQ(table.entries.size(), put.size());
    for (std::size_t r = 0; r < put.size(); ++r)
        expect_same(table.entries[r], put[r], r);
    const std::vector<keyword_entry> all = table.entries;
    ASSERT_EQ(all.size(), put.size());
    std::size_t r = 0;
    for (const keyword_entry& row : table.entries) {
        expect_same(row, put[r], r);
        expect_same(all[r], put[r], r);
        ++r;
    }
    EXPECT_EQ(r, put.size());
}

// Thousands of pages of short rows, each with its own numbers, so that a row read from the wrong
// place or with the wrong offset shows.
TEST(KeywordRows, KeepTheirPlacesOverManyPages) {
    std::vector<keyword_entry> put;
    for (int r = 0; r < 300000; ++r)
        put.push_back(row_of("ROW_" + std::to_string(r), static_cast<std::int16_t>(r % 7),
                             static_cast<std::int16_t>(r % 30000), {r * 0.5, -r / 1000.0},
                             static_cast<std::size_t>(3 * r + 1)));
    const keyword_table table = make_keyword_table(put);
    ASSERT_EQ(table.entries.size(), put.size());
    for (std::size_t r = 0; r < put.size(); r += 997)
        expect_same(table.entries[r], put[r], r);
    expect_same(table.entries[put.size() - 1], put.back(), put.size() - 1);
}

// A name of 255 characters or more, whose length the index does not hold, is still matched on
// its whole length.
TEST(KeywordRows, LongNamesMeetOnlyTheStringsTheyBegin) {
    const std::string name = std::string(300, 'N') + "\xC3\xA9";
    const keyword_table table = make_keyword_table(std::vector<keyword_entry>{
        row_of(name, 3, 2, {}, 1), row_of(name.substr(0, 255), 3, 3, {}, 2)});
    const auto rows_met = [&](const std::string& text) {
        std::vector<std::uint32_t> met;
        for_each_matching_row(table, text, [&](std::uint32_t row) { met.push_back(row); });
        return met;
    };
    EXPECT_EQ(rows_met(name + " text"), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(rows_met(name.substr(0, name.size() - 1)), (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(rows_met(name.substr(0, 254)), (std::vector<std::uint32_t>{}));
}

}  // namespace
}  // namespace trimbora::keywords
