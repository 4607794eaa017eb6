#include "keywords/apply_keyword_string.h"
#include "keywords/event_lines.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "keywords/dictionary.h"
#include "support/test_files.h"

namespace trimbora::keywords {
namespace {

// Both records start filled with this byte, so a store of 0 differs from no store at all.
constexpr unsigned char untouched = 0xA5;

segy::headers patterned_headers() {
    segy::headers h;
    h.trace.bytes.fill(untouched);
    h.reel.bytes.fill(untouched);
    return h;
}

enum class form { trace_word, trace_int32, trace_float, reel_word };

// One value the string is expected to leave in a record; everything else stays untouched.
struct store {
    form kind;
    int word;
    double value;
};
store tw(int word, double v) {
    return {form::trace_word, word, v};
}
store ti(int word, double v) {
    return {form::trace_int32, word, v};
}
store tf(int word, double v) {
    return {form::trace_float, word, v};
}
store rw(int word, double v) {
    return {form::reel_word, word, v};
}

segy::headers expected_headers(const std::vector<store>& stores) {
    segy::headers h = patterned_headers();
    for (const store& s : stores) {
        const auto k = static_cast<std::size_t>(s.word);
        switch (s.kind) {
            case form::trace_word:
                h.trace.set_word(k, static_cast<std::int16_t>(s.value));
                break;
            case form::trace_int32:
                h.trace.set_int32(k, static_cast<std::int32_t>(s.value));
                break;
            case form::trace_float:
                h.trace.set_float32(k, static_cast<float>(s.value));
                break;
            case form::reel_word:
                h.reel.set_word(k, static_cast<std::int16_t>(s.value));
                break;
        }
    }
    return h;
}

// The words in which two records differ, one line each, or nothing when they agree.
template <std::size_t Words>
std::string differences(const char* record, const segy::header_record<Words>& got,
                        const segy::header_record<Words>& want) {
    std::string lines;
    for (std::size_t k = 1; k <= Words; ++k)
        if (got.word(k) != want.word(k))
            lines += std::string(record) + " word " + std::to_string(k) + ": " +
                     std::to_string(got.word(k)) + ", expected " + std::to_string(want.word(k)) +
                     "\n";
    return lines;
}

struct outcome {
    segy::headers headers = patterned_headers();
    std::string lines;
};

outcome apply_string(const std::string& dictionary, const std::string& text) {
    const keyword_table table = parse_keyword_table(dictionary);
    outcome result;
    apply_keyword_string(table, text, result.headers,
                         [&](const keyword_event& event) { add_event_line(result.lines, event); });
    return result;
}

struct string_case {
    const char* dictionary;
    const char* text;
    std::vector<store> stores;
    const char* lines = "";
};

class ApplyTest : public ::testing::TestWithParam<string_case> {};

TEST_P(ApplyTest, StoresExactlyTheExpectedValuesAndReportsTheExpectedEvents) {
    const string_case& c = GetParam();
    SCOPED_TRACE(std::string("dictionary:\n") + c.dictionary + "string: " + c.text);
    const outcome got = apply_string(c.dictionary, c.text);
    const segy::headers want = expected_headers(c.stores);
    EXPECT_EQ(differences("trace", got.headers.trace, want.trace), "");
    EXPECT_EQ(differences("reel", got.headers.reel, want.reel), "");
    EXPECT_EQ(got.lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Matching, ApplyTest,
    ::testing::Values(
        // By prefix, case distinct.
        string_case{"CDP 1 5 1\n", "CDP_NUMBER 12", {tw(5, 12)}},
        string_case{"CDP 1 5 1\n", "CDP_TRACE 3", {tw(5, 3)}},
        string_case{"NOTE 1 5 1\n", "NOTES 1", {tw(5, 1)}},
        string_case{"cdp 1 5 1\nCDP_NUMBERS 1 5 1\n",
                    "CDP_NUMBER 12",
                    {},
                    "no row matches CDP_NUMBER 12\n"},
        // Every matching row is applied in load order; the later one wins a shared word.
        string_case{"CDP 1 5 1\nCDP_NUMBER 1 5 10\nCDP_NUMBER 1 6 2\n",
                    "CDP_NUMBER 12",
                    {tw(5, 120), tw(6, 24)}},
        string_case{"CDP_NUMBER 1 5 10\nCDP 1 5 1\n", "CDP_NUMBER 12", {tw(5, 12)}},
        // Every row sees the whole string, whatever the rows before it took apart.
        string_case{"D 6 10\nD 5 0 1 20 21 22\nD 1 30 1\n",
                    "D 12/03/1997 8",
                    {tw(10, 1997), tw(11, 71), tw(20, 12), tw(21, 8), tw(30, 12)}},
        string_case{"", "ANY 1", {}, "no row matches ANY 1\n"},
        string_case{"SKIP 0 1\n", "SKIP 5", {}},
        string_case{"X 7 5\nX 1 5 1\nX -1 5\n",
                    "X 4",
                    {tw(5, 4)},
                    "function 7 undefined\nfunction -1 undefined\n"},
        string_case{"Y 8 0\n", "Y 1", {}, "function 8 undefined\n"},
        // A string is printed as data, never used as a format.
        string_case{"", "%s %n %d%%", {}, "no row matches %s %n %d%%\n"}));

INSTANTIATE_TEST_SUITE_P(
    ScaledValue, ApplyTest,
    ::testing::Values(
        string_case{"SAMPLE_INTERVAL 1 59 1000000\n", "SAMPLE_INTERVAL 0.00025", {tw(59, 250)}},
        // Halves go up for either sign.
        string_case{"V 1 5 1\n", "V 2.5", {tw(5, 3)}},
        string_case{"V 1 5 1\n", "V 2.4", {tw(5, 2)}},
        string_case{"V 1 5 1\n", "V -2.7", {tw(5, -3)}},
        string_case{"V 1 5 1\n", "V -0.7", {tw(5, -1)}},
        string_case{"V 1 5 1\n", "V -2.5", {tw(5, -2)}},
        string_case{"V 1 5 1\n", "V -0.5", {tw(5, 0)}},
        string_case{"DELAY 1 55 1000\n", "DELAY -0.010", {tw(55, -10)}},
        string_case{"V 1 5 1\n", "V 40000", {tw(5, -25536)}},
        string_case{"V 1 5 1\n", "V 4294967301", {tw(5, 5)}},
        // The value is read as atof reads it; a token taken with the space may hold slashes.
        string_case{"V 1 5 1\n", "V   12.7abc 99", {tw(5, 13)}},
        string_case{"V 1 5 1\n", "V 1/2", {tw(5, 1)}},
        string_case{"V 1 5 10\n", "V abc", {tw(5, 0)}},
        // No value token, or a product that no 64-bit integer holds: nothing, or 0.
        string_case{"V 1 5 1\n", "V", {}}, string_case{"V 1 5 1\n", "V   ", {}},
        string_case{"V 1 5 1\n", "V nan", {tw(5, 0)}},
        string_case{"V 1 5 1\n", "V -inf", {tw(5, 0)}},
        string_case{"V 1 5 1\n", "V 1e19", {tw(5, 0)}},
        string_case{"V 1 5 1e300\n", "V 1e300", {tw(5, 0)}},
        // A word outside the trace header is not written; later rows still are.
        string_case{"V 1 0 1\nV 1 121 1\nV 1 -3 1\nV 1 120 1\n", "V 3", {tw(120, 3)}}));

INSTANTIATE_TEST_SUITE_P(
    ReelCode, ApplyTest,
    ::testing::Values(string_case{"TRACE_SORT 2 1615\n", "TRACE_SORT CDP_GATHER", {rw(1615, 2)}},
                      string_case{"UNITS 2 1628\n", "UNITS FEET", {rw(1628, 2)}},
                      // The one list serves every row, whatever word it targets.
                      string_case{"R 2 1\n", "R AS_ACQUIRED", {rw(1, 1)}},
                      string_case{"R 2 1800\n", "R CDP_STACK", {rw(1800, 4)}},
                      string_case{"R 2 1700\n", "R COMMON_OFFSET", {rw(1700, 3)}},
                      string_case{"R 2 1700\n", "R COMMON_RECEIVER extra", {rw(1700, 1)}},
                      string_case{"R 2 1700\n", "R  COMMON_SOURCE", {rw(1700, 1)}},
                      string_case{"R 2 1700\n", "R METERS", {rw(1700, 1)}},
                      string_case{"R 2 1700\n", "R feet", {}},
                      string_case{"R 2 1700\n", "R FEET2", {}}, string_case{"R 2 1700\n", "R", {}},
                      string_case{"R 2 0\nR 2 1801\nR 2 1701\n", "R FEET", {rw(1701, 2)}}));

INSTANTIATE_TEST_SUITE_P(
    TraceKind, ApplyTest,
    ::testing::Values(string_case{"TRACE_TYPE 4 15\n", "TRACE_TYPE DEAD", {tw(15, 2)}},
                      string_case{"TRACE_TYPE 4 15\n", "TRACE_TYPE AUXILIARY", {tw(15, 1)}},
                      string_case{"T 4 15\n", "T SEISMIC_DATA", {tw(15, 1)}},
                      string_case{"T 4 15\n", "T TEST_DATA", {tw(15, 3)}},
                      string_case{"T 4 15\n", "T UPHOLE", {tw(15, 5)}},
                      string_case{"T 4 15\n", "T RADAR_DATA", {tw(15, 1)}},
                      string_case{"T 4 15\n", "T dead", {tw(15, 1)}},
                      // Without a value token the 1 stays.
                      string_case{"T 4 15\n", "T", {tw(15, 1)}},
                      string_case{"T 4 0\nT 4 121\nT 4 120\n", "T DEAD", {tw(120, 2)}}));

INSTANTIATE_TEST_SUITE_P(
    ValueList, ApplyTest,
    ::testing::Values(
        string_case{"ACQUISITION_TIME 5 0 1 81 82 83\n",
                    "ACQUISITION_TIME 10:23:45",
                    {tw(81, 10), tw(82, 23), tw(83, 45)}},
        string_case{"SOURCE_LOCATION 5 2 100 37 39\n",
                    "SOURCE_LOCATION 12.5 -3.25",
                    {ti(37, 1250), ti(39, -325)}},
        string_case{"RECEIVER_LOCATION 5 1 100 42 44\n",
                    "RECEIVER_LOCATION 25 4",
                    {ti(41, 2500), ti(43, 400)}},
        string_case{"DESCALING_FACTOR 5 3 1 119\n", "DESCALING_FACTOR 0.0025", {tf(119, 0.0025)}},
        // Mode 1 reads integers and counts its positions one word further on.
        string_case{"L 5 1 100 38\n", "L 12.5", {ti(37, 1200)}},
        string_case{"L 5 2 100 37\n", "L 12.5", {ti(37, 1250)}},
        string_case{"L 5 3 100 37\n", "L 12.5", {tf(37, 1250)}},
        // 32-bit values at odd and even words, up to the last word of the record.
        string_case{"L 5 1 1 3 120\n", "L -70000 70000", {ti(2, -70000), ti(119, 70000)}},
        string_case{"L 5 2 1 2 119\n", "L -70000 70000", {ti(2, -70000), ti(119, 70000)}},
        string_case{"L 5 3 1 2 119\n", "L -0.5 2", {tf(2, -0.5), tf(119, 2)}},
        // Only mode 0 splits at colons; each set skips only its own characters.
        string_case{"L 5 0 1 1 2 3\n", "L  10 :: 23", {tw(1, 10), tw(2, 23)}},
        string_case{"L 5 1 1 2 4\n", "L 10:23:45", {ti(1, 10)}},
        string_case{"L 5 2 1 1 3\n", "L 1.5:7 8", {ti(1, 1), ti(3, 8)}},
        // Tabs separate in the dictionary only: a SEG-2 string's tab stays in its token.
        string_case{"L\t5\t2\t100\t1\t3\n", "L 1.5\t2.5 7", {ti(1, 150), ti(3, 700)}},
        // Truncation toward zero, without rounding, and no fraction before the factor in
        // modes 0 and 1. A decimal times a power of ten is exact: 1.15 x 100 is 115, although
        // its double product is 114.99999999999999.
        string_case{"L 5 2 100 1\n", "L 1.15", {ti(1, 115)}},
        string_case{"L 5 2 100 1 3\n", "L 1.159 -1.159", {ti(1, 115), ti(3, -115)}},
        string_case{"L 5 0 0.5 1 2\n", "L 7 -7", {tw(1, 3), tw(2, -3)}},
        string_case{"L 5 0 10 1 2\n", "L 1.9 -1.9", {tw(1, 10), tw(2, -10)}},
        string_case{"L 5 2 1 1 3\n", "L 2.99 -2.99", {ti(1, 2), ti(3, -2)}},
        // Low 16 and 32 bits; products no 64-bit integer holds store 0.
        string_case{"L 5 0 1 1\n", "L 70000", {tw(1, 4464)}},
        string_case{"L 5 2 1 1\n", "L 4294967301", {ti(1, 5)}},
        string_case{"L 5 2 1 1 3 5\n", "L nan inf 1e19", {ti(1, 0), ti(3, 0), ti(5, 0)}},
        string_case{"L 5 0 1e300 1\n", "L 1e10", {tw(1, 0)}},
        // At most nine values; fewer values than positions stop at the last value.
        string_case{"L 5 0 1 1 2 3 4 5 6 7 8 9\n",
                    "L 1 2 3 4 5 6 7 8 9 10 11",
                    {tw(1, 1), tw(2, 2), tw(3, 3), tw(4, 4), tw(5, 5), tw(6, 6), tw(7, 7), tw(8, 8),
                     tw(9, 9)}},
        string_case{"L 5 0 1 1 2 3\n", "L 1 2", {tw(1, 1), tw(2, 2)}},
        // Fractional positions are truncated.
        string_case{"L 5 2 1 37.9\n", "L 6", {ti(37, 6)}},
        // Positions outside the record, or not given, store nothing; later values still go.
        string_case{"L 5 0 1 121 0 -5 7\n", "L 1 2 3 4 5", {tw(7, 4)}},
        string_case{"L 5 1 1 1 121 120\n", "L 1 2 3", {ti(119, 3)}},
        string_case{"L 5 2 1 120 0 1e300 nan 118\n", "L 1 2 3 4 5", {ti(118, 5)}},
        string_case{"L 5 3 1 120 118\n", "L 1 2", {tf(118, 2)}},
        // A mode other than 0 to 3 does nothing, yet the string counts as matched.
        string_case{"L 5 4 1 1\nL 5 -1 1 1\n", "L 5", {}}));

INSTANTIATE_TEST_SUITE_P(
    AcquisitionDate, ApplyTest,
    ::testing::Values(
        string_case{
            "ACQUISITION_DATE 6 79\n", "ACQUISITION_DATE 12/MAR/1996", {tw(79, 1996), tw(80, 72)}},
        string_case{
            "ACQUISITION_DATE 6 79\n", "ACQUISITION_DATE 12/03/97", {tw(79, 97), tw(80, 71)}},
        string_case{"D 6 1\n", "D 1/MAR/1996", {tw(1, 1996), tw(2, 61)}},
        string_case{"D 6 1\n", "D 1/MAR/1997", {tw(1, 1997), tw(2, 60)}},
        string_case{"D 6 1\n", "D 28/FEB/1996", {tw(1, 1996), tw(2, 59)}},
        string_case{"D 6 1\n", "D 29/FEB/1996", {tw(1, 1996), tw(2, 60)}},
        string_case{"D 6 1\n", "D 31/DEC/1996", {tw(1, 1996), tw(2, 366)}},
        string_case{"D 6 1\n", "D 31/DEC/1900", {tw(1, 1900), tw(2, 365)}},
        string_case{"D 6 1\n", "D 1/MAR/2000", {tw(1, 2000), tw(2, 61)}},
        string_case{"D 6 1\n", "D 1/03/00", {tw(1, 0), tw(2, 61)}},
        string_case{"D 6 1\n", "D 1/03/-4", {tw(1, -4), tw(2, 61)}},
        string_case{"D 6 1\n", "D 1/03/-3", {tw(1, -3), tw(2, 60)}},
        // Every listed month in both forms.
        string_case{"D 6 1\n", "D 1/FEB/1997", {tw(1, 1997), tw(2, 32)}},
        string_case{"D 6 1\n", "D 1/04/1997", {tw(1, 1997), tw(2, 91)}},
        string_case{"D 6 1\n", "D 1/MAY/1997", {tw(1, 1997), tw(2, 121)}},
        string_case{"D 6 1\n", "D 1/06/1997", {tw(1, 1997), tw(2, 152)}},
        string_case{"D 6 1\n", "D 1/JUL/1997", {tw(1, 1997), tw(2, 182)}},
        string_case{"D 6 1\n", "D 1/08/1997", {tw(1, 1997), tw(2, 213)}},
        string_case{"D 6 1\n", "D 1/SEP/1997", {tw(1, 1997), tw(2, 244)}},
        string_case{"D 6 1\n", "D 1/10/1997", {tw(1, 1997), tw(2, 274)}},
        string_case{"D 6 1\n", "D 1/NOV/1997", {tw(1, 1997), tw(2, 305)}},
        string_case{"D 6 1\n", "D 1/12/1997", {tw(1, 1997), tw(2, 335)}},
        // January adds nothing, and neither does anything that is not a month.
        string_case{"D 6 1\n", "D 12/Mar/1996", {tw(1, 1996), tw(2, 72)}},
        string_case{"D 6 1\n", "D 12/3/1996", {tw(1, 1996), tw(2, 72)}},
        string_case{"D 6 1\n", "D 12/13/1996", {tw(1, 1996), tw(2, 12)}},
        string_case{"D 6 1\n", "D 20/JAN/1996", {tw(1, 1996), tw(2, 20)}},
        string_case{"D 6 1\n", "D 20/01/1996", {tw(1, 1996), tw(2, 20)}},
        string_case{"D 6 1\n", "D 60/xx/1996", {tw(1, 1996), tw(2, 61)}},
        // The slash steps skip no spaces; the year ends at the next space.
        string_case{"D 6 1\n", "D  12/MAR/1996 10:00:00", {tw(1, 1996), tw(2, 72)}},
        string_case{"D 6 1\n", "D 12/ MAR/1996", {tw(1, 1996), tw(2, 12)}},
        string_case{"D 6 1\n", "D 12//MAR//1996", {tw(1, 0), tw(2, 72)}},
        // A missing day, month or year token stores nothing.
        string_case{"D 6 1\n", "D", {}}, string_case{"D 6 1\n", "D 12 MAR 1996", {}},
        string_case{"D 6 1\n", "D 12/MAR", {}}, string_case{"D 6 1\n", "D 12/MAR/", {}},
        // Both words must lie in the trace header; later rows still apply.
        string_case{"D 6 120\nD 6 0\nD 6 119\n", "D 1/MAR/1996", {tw(119, 1996), tw(120, 61)}}));

// The day of the year that code 6 gives for "D day/month/year".
// What trimbora-strings tells of a value list (the most values a string held) comes from the
// count the row itself read: every value up to nine, whether its word was stored or not.
TEST(ValueList, CountsEveryValueItReadsUpToNineStoredOrNot) {
    struct count_case {
        const char* dictionary;
        const char* text;
        int values_read;
        int stored;
    };
    for (const count_case& c :
         {count_case{"K 5 1 1 8\n", "K 7", 1, 1}, count_case{"K 5 1 1 8\n", "K", 0, 0},
          count_case{"K 5 1 1 8\n", "K 1 2 3", 3, 1},
          count_case{"K 5 0 1 81 82 83\n", "K 10:23:45", 3, 3},
          count_case{"K 5 1 1 8\n", "K 10:23:45", 1, 1},
          count_case{"K 5 2 1 41\n", "K  1   2  ", 2, 1},
          count_case{"K 5 1 1 8\n", "K 1 2 3 4 5 6 7 8 9 10 11", 9, 1},
          count_case{"K 5 7 1 8\n", "K 1 2", 2, 0}}) {
        SCOPED_TRACE(std::string(c.dictionary) + c.text);
        const keyword_table table = parse_keyword_table(c.dictionary);
        segy::headers headers;
        row_effect effect;
        carry_out(table.entries[0], c.text, headers, effect);
        EXPECT_EQ(effect.values_read, c.values_read);
        EXPECT_EQ(effect.count, c.stored);
    }
}

struct date_case {
    std::string date;
    int day_of_year;
};

class DateTest : public ::testing::TestWithParam<date_case> {};

TEST_P(DateTest, GivesTheDayOfTheYear) {
    const date_case& c = GetParam();
    const outcome got = apply_string("D 6 1\n", "D " + c.date);
    EXPECT_EQ(got.headers.trace.word(2), c.day_of_year) << c.date;
}

// The first of each month in a common year, with the month written every way it is recognised.
std::vector<date_case> every_month_in_every_form() {
    constexpr const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    constexpr int first_day[] = {1, 32, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
    std::vector<date_case> cases;
    for (int m = 0; m < 12; ++m) {
        std::string upper = names[m], lower = names[m];
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string one_digit = std::to_string(m + 1);
        const std::string two_digits = (m + 1 < 10 ? "0" : "") + one_digit;
        for (const std::string& form : {std::string(names[m]), upper, lower, one_digit, two_digits})
            cases.push_back({"1/" + form + "/2017", first_day[m]});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryMonth, DateTest, ::testing::ValuesIn(every_month_in_every_form()));

INSTANTIATE_TEST_SUITE_P(
    Calendar, DateTest,
    ::testing::Values(
        // Geometrics writes the month in title case.
        date_case{"09/Jun/2017", 160}, date_case{"02/Feb/2013", 33}, date_case{"9/jUN/2017", 160},
        // Anything else adds nothing: no month of that number, a full name, three digits, a
        // space.
        date_case{"9/13/2017", 9}, date_case{"9/June/2017", 9}, date_case{"9/003/2017", 9},
        date_case{"9/ 3/2017", 9}, date_case{"9/3 /2017", 9}, date_case{"9/0/2017", 9},
        date_case{"9/00/2017", 9}, date_case{"9/J/2017", 9}, date_case{"9/JU/2017", 9},
        date_case{"9/+3/2017", 9}, date_case{"9/-3/2017", 9},
        // The leap day: after 28 February of a Gregorian leap year, never inside February.
        date_case{"28/FEB/1996", 59}, date_case{"29/FEB/1996", 60}, date_case{"1/MAR/1996", 61},
        date_case{"31/DEC/1996", 366}, date_case{"28/FEB/1997", 59}, date_case{"1/MAR/1997", 60},
        date_case{"31/DEC/1997", 365}, date_case{"29/02/2000", 60}, date_case{"1/3/2000", 61},
        date_case{"31/DEC/2000", 366}, date_case{"1/MAR/1900", 60}, date_case{"31/DEC/1900", 365},
        date_case{"1/MAR/2100", 60}, date_case{"31/DEC/2100", 365}, date_case{"1/MAR/96", 61},
        date_case{"1/MAR/00", 61}, date_case{"1/MAR/97", 60}, date_case{"31/DEC/2400", 366},
        // February's days past 29 still get none; a day past 59 with no month does.
        date_case{"31/FEB/1996", 62}, date_case{"60/xx/1996", 61}, date_case{"60/JAN/1996", 61},
        date_case{"59/JAN/1996", 59}));

struct card_case {
    int index;
    std::string text;
    std::size_t first_byte;  // 1-based; 0 when nothing may be written
};

class TextCardTest : public ::testing::TestWithParam<card_case> {};

TEST_P(TextCardTest, CopiesEightyBytesOfTheWholeStringIntoItsSlot) {
    const card_case& c = GetParam();
    const outcome got = apply_string("NOTE 3 " + std::to_string(c.index) + "\n", c.text);
    std::string card = c.text.substr(0, 80);
    card.resize(80, '\0');
    segy::headers want = patterned_headers();
    if (c.first_byte != 0)
        card.copy(reinterpret_cast<char*>(&want.reel.bytes[c.first_byte - 1]), 80);
    EXPECT_EQ(differences("reel", got.headers.reel, want.reel), "");
    EXPECT_EQ(differences("trace", got.headers.trace, want.trace), "");
    EXPECT_EQ(got.lines, "");
}

INSTANTIATE_TEST_SUITE_P(
    Slots, TextCardTest,
    ::testing::Values(card_case{1, "NOTE LINE 7", 1}, card_case{2, "NOTE LINE 7", 161},
                      card_case{20, "NOTE 20", 3041}, card_case{21, "NOTE 21", 3201},
                      card_case{23, "NOTES end", 3521},
                      card_case{1, "NOTE " + std::string(80, 'x'), 1},
                      card_case{2, "NOTE " + std::string(75, 'y'), 161},
                      card_case{0, "NOTE LINE 7", 0}, card_case{24, "NOTE LINE 7", 0},
                      card_case{-1, "NOTE LINE 7", 0}));

// Control characters become spaces; every other byte, and the zero padding, stays.
TEST(TextCard, StoresControlCharactersAsSpaces) {
    struct control_case {
        std::string text;
        std::string card;
    };
    const control_case cases[] = {
        {"NOTE line 1\nline 2", "NOTE line 1 line 2"},
        {"NOTE a\r\nb", "NOTE a  b"},
        {"NOTE a\tb", "NOTE a b"},
        {"NOTE a\x7f"
         "b",
         "NOTE a b"},
        {"NOTE \x01\x1f\x20\x7e", "NOTE    ~"},
        {"NOTE \x80\xe9\xff caf\xc3\xa9", "NOTE \x80\xe9\xff caf\xc3\xa9"},
        {"NOTE " + std::string(74, '\n') + "\tX", "NOTE " + std::string(75, ' ')},
    };
    for (const control_case& c : cases) {
        const outcome got = apply_string("NOTE 3 2\n", c.text);
        segy::headers want = patterned_headers();
        std::string card = c.card;
        card.resize(80, '\0');
        card.copy(reinterpret_cast<char*>(&want.reel.bytes[160]), 80);
        EXPECT_EQ(differences("reel", got.headers.reel, want.reel), "") << c.text;
    }
}

TEST(TextCard, FollowsAnotherRowWithTheWholeStringKeywordIncluded) {
    const outcome got = apply_string("NOTE 1 5 1\nNOTE 3 1\n", "NOTE 7 more");
    segy::headers want = expected_headers({tw(5, 7)});
    std::string card = "NOTE 7 more";
    card.resize(80, '\0');
    card.copy(reinterpret_cast<char*>(want.reel.bytes.data()), 80);
    EXPECT_EQ(differences("reel", got.headers.reel, want.reel), "");
    EXPECT_EQ(differences("trace", got.headers.trace, want.trace), "");
}

}  // namespace
}  // namespace trimbora::keywords
