// What a code-1 row asked to store at trace bytes 117-118, against what the word holds: formed
// exactly from the decimal text, as the converter's warning quotes it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "findings/asked_value.h"
#include "words/warning_text.h"

namespace trimbora::findings {
namespace {

struct asked_case {
    const char* value;
    double factor;
    std::uint16_t stored;  // what the row's rounding leaves in the word
    bool held;
    const char* shown;
};

class AskedValue : public ::testing::TestWithParam<asked_case> {};

TEST_P(AskedValue, IsHeldOnlyByItsExactWholeNumber) {
    const asked_case& c = GetParam();
    const asked_value asked = ask(c.value, c.factor);
    EXPECT_EQ(holds_exactly(asked, c.stored), c.held);
    EXPECT_EQ(words::decimal_text(asked), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Values, AskedValue,
    ::testing::Values(
        asked_case{"0.0000625", 1e6, 63, false, "62.5"},
        asked_case{"6.25E-05", 1e6, 63, false, "62.5"},
        asked_case{"0.00025", 1e6, 250, true, "250"},
        // 250.99999999999997 in double precision; the decimal product is whole.
        asked_case{"0.000251", 1e6, 251, true, "251"}, asked_case{"+251e-6", 1e6, 251, true, "251"},
        asked_case{"  0.000250000", 1e6, 250, true, "250"},
        // Past the 16-bit word, below zero, a fraction under the point's first digit.
        asked_case{"0.1", 1e6, 34464, false, "100000"},
        asked_case{"-0.00025", 1e6, 65286, false, "-250"},
        asked_case{"0.0000001", 1e6, 0, false, "0.1"}, asked_case{"1000", 1, 1000, true, "1000"},
        // No number: atof's 0, which the word holds.
        asked_case{"abc", 1e6, 0, true, "0"},
        // Not a plain decimal, or a factor no power of ten: the double product decides.
        asked_case{"0x10", 1, 16, true, "16"}, asked_case{"0.5", 3, 2, false, "1.5"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace trimbora::findings
