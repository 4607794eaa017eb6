#include "keywords/decimal_product.h"
#include "keywords/event_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "keywords/apply_keyword_string.h"
#include "keywords/dictionary.h"
#include "support/test_files.h"

namespace trimbora::keywords {
namespace {

enum class row { code1, mode2 };

// A dictionary row of code 1 (trace word 1) or code 5 mode 2 (trace words 1-2) with the factor
// as written.
std::string dictionary_of(row kind, const std::string& factor) {
    return (kind == row::code1 ? "V 1 1 " : "V 5 2 ") + factor +
           (kind == row::code1 ? "\n" : " 1\n");
}

// The string "V value" applied through that row: what it stores.
std::int32_t stored(row kind, const std::string& factor, const std::string& value) {
    const keyword_table table = parse_keyword_table(dictionary_of(kind, factor));
    segy::headers headers;
    std::string lines;
    apply_keyword_string(table, "V " + value, headers,
                         [&](const keyword_event& event) { add_event_line(lines, event); });
    EXPECT_EQ(lines, "");
    return kind == row::code1 ? headers.trace.word(1) : headers.trace.int32(1);
}

struct product_case {
    const char* value;
    const char* factor;
    row kind;
    std::int64_t double_product;  // what the product in double precision gives
    std::int64_t stored;          // what the row stores
};

class DecimalProductTest : public ::testing::TestWithParam<product_case> {};

// Where the two columns differ, the decimal product made the difference; where they agree on a
// value the decimal form declines (the factor 0.3048), the double product was stored.
TEST_P(DecimalProductTest, StoresTheDecimalProductWhereTheDoubleOneFallsShort) {
    const product_case& c = GetParam();
    SCOPED_TRACE(std::string(c.value) + " x " + c.factor);
    EXPECT_EQ(stored(c.kind, c.factor, c.value), c.stored);
    // The factor as the dictionary holds it, through the product a declined value would store.
    const double factor =
        parse_keyword_table(dictionary_of(c.kind, c.factor)).entries[0].parameters[0];
    const decimal_rounding rounding =
        c.kind == row::code1 ? decimal_rounding::half_up : decimal_rounding::toward_zero;
    EXPECT_EQ(double_product(c.value, factor, rounding), c.double_product);
    EXPECT_EQ(scaled_product(c.value, factor, rounding), c.stored);
}

INSTANTIATE_TEST_SUITE_P(ShortDecimals, DecimalProductTest,
                         ::testing::Values(product_case{"0.29", "100", row::mode2, 28, 29},
                                           product_case{"1.15", "100", row::mode2, 114, 115},
                                           product_case{"-1.15", "100", row::mode2, -114, -115},
                                           product_case{"12.345", "100", row::mode2, 1234, 1234},
                                           product_case{"0.145", "100", row::code1, 14, 15},
                                           product_case{"-0.145", "100", row::code1, -14, -14},
                                           product_case{"-2.5", "1", row::code1, -2, -2},
                                           // Not a power of ten: the double product.
                                           product_case{"0.29", "0.3048", row::mode2, 0, 0}));

INSTANTIATE_TEST_SUITE_P(
    Forms, DecimalProductTest,
    ::testing::Values(
        // The point may end or begin the digits; a plus sign and leading zeros are read.
        product_case{"29.", "1", row::mode2, 29, 29},
        product_case{".29", "100", row::mode2, 28, 29},
        product_case{"+4.35", "100", row::mode2, 434, 435},
        product_case{"-0004.35", "100", row::mode2, -434, -435},
        // A factor written any way that reads as the power of ten.
        product_case{"0.29", "1e2", row::mode2, 28, 29},
        product_case{"29", "0.01", row::mode2, 0, 0},
        product_case{"2900", "0.01", row::mode2, 29, 29},
        product_case{"0.57", "1e2", row::code1, 57, 57},
        // k = 9 and k = -9, the ends of the range.
        product_case{"0.000000015", "1e9", row::mode2, 14, 15},
        product_case{"29000000000", "1e-9", row::mode2, 29, 29},
        // Halves under code 1 go up for either sign; mode 2 drops the fraction.
        product_case{"2.675", "100", row::code1, 268, 268},
        product_case{"-2.675", "100", row::code1, -267, -267},
        product_case{"-2.7", "1", row::code1, -3, -3},
        product_case{"1.005", "100", row::code1, 100, 101},
        product_case{"-1.005", "100", row::code1, -100, -100},
        product_case{"-1.0051", "100", row::code1, -101, -101},
        product_case{"1.004999", "100", row::code1, 100, 100}));

// Inputs the value is never read from as typed, so the expected value is written out.
struct stored_case {
    const char* value;
    const char* factor;
    row kind;
    std::int64_t stored;
};

class StoredValueTest : public ::testing::TestWithParam<stored_case> {};

TEST_P(StoredValueTest, StoresTheExpectedValue) {
    const stored_case& c = GetParam();
    SCOPED_TRACE(std::string(c.value) + " x " + c.factor);
    EXPECT_EQ(stored(c.kind, c.factor, c.value), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, StoredValueTest,
    ::testing::Values(
        // Trailing text ends the number as atof ends it; an e without digits is trailing text.
        stored_case{"0.29m", "100", row::mode2, 29}, stored_case{"0.29e", "100", row::mode2, 29},
        stored_case{"0.29e+", "100", row::mode2, 29},
        // Leading white space is skipped as atof skips it (a tab stays in the token).
        stored_case{"\t0.29", "100", row::mode2, 29},
        // An exponent, hexadecimal or a negative factor: the double product.
        stored_case{"29e-2", "100", row::mode2, 28}, stored_case{"0x1p-2", "100", row::mode2, 25},
        stored_case{"0.29", "-100", row::mode2, -28}, stored_case{"inf", "100", row::mode2, 0},
        // 18 significant digits, trailing zeros counted, are exact; 19 take the double product.
        stored_case{"0.290000000000000000", "100", row::mode2, 29},
        stored_case{"0.2900000000000000000", "100", row::mode2, 28},
        stored_case{"0.000000000000000000000000290000000000000000", "1e9", row::mode2, 0},
        // Beyond the 32-bit field the low 32 bits stand; beyond 64 bits the product is 0.
        stored_case{"42949672.97", "100", row::mode2, 1},
        stored_case{"92233720368547758.1", "1e2", row::mode2, 0},
        stored_case{"655.37", "100", row::code1, 1}));

TEST(ExactDecimalProduct, DeclinesWhatItCannotFormExactly) {
    struct {
        const char* value;
        double factor;
    } declined[] = {
        {"0.29", 0.3048},
        {"0.29", -100},
        {"0.29", 1e10},
        {"0.29", 1e-10},
        {"2.9e1", 100},
        {"0x1d", 100},
        {"nan", 100},
        {"-inf", 100},
        {"", 100},
        {".", 100},
        {"-", 100},
        {"1234567890123456789", 1},
        {"0.29", 100.00000000000001},
    };
    for (const auto& c : declined)
        EXPECT_FALSE(exact_decimal_product(c.value, c.factor, decimal_rounding::toward_zero))
            << c.value << " x " << c.factor;
    const auto exact = [](const char* value, double factor) {
        return exact_decimal_product(value, factor, decimal_rounding::half_up);
    };
    // Zeros before the first significant digit do not count toward the 18.
    EXPECT_EQ(exact("0000000000123456789012345678", 1), 123456789012345678);
    EXPECT_EQ(exact("0.000000000000000000000000290000000000000000", 1e9), 0);
    // The edges of the 64-bit range, which 18 digits reach only through the factor.
    EXPECT_EQ(exact("922337203685477580", 10), 9223372036854775800);
    EXPECT_EQ(exact("-922337203685477580", 10), -9223372036854775800);
    EXPECT_EQ(exact("922337203685477581", 10), 0);
    EXPECT_EQ(exact("-922337203685477581", 10), 0);
    EXPECT_EQ(exact("999999999999999999", 1e9), 0);
}

}  // namespace
}  // namespace trimbora::keywords
