// The per-string shortcuts (rows grouped by the strings' first two characters, the token scan,
// plain numbers read directly) against the plain forms they stand in for: the row-by-row search,
// the library's character searches and the C library's conversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "keywords/apply_keyword_string.h"
#include "keywords/decimal_product.h"
#include "keywords/dictionary.h"
#include "keywords/event_lines.h"
#include "keywords/token_scanner.h"
#include "support/test_files.h"
#include "text/lenient_number.h"

namespace trimbora::keywords {

using text::leading_integer;
using text::lenient_real;
namespace {

// Rows that share first characters and prefixes, write the same words in different orders, and
// include codes that match silently or are undefined.
constexpr const char* dictionary_text =
    "S 1 20 1\n"
    "SAMPLE_INTERVAL 1 59 1000000\n"
    "SAMPLE 1 60 1\n"
    "SOURCE_LOCATION 5 2 100 37 39\n"
    "STACK 1 16 1\n"
    "S 1 21 2\n"
    "DELAY 1 55 1000\n"
    "D 0 0\n"
    "DELAY_EXTRA 1 56 1\n"
    "TRACE_TYPE 4 15\n"
    "NOTE 3 1\n"
    "NOTE 3 2\n"
    "Z 17 0\n"
    "ACQUISITION_TIME 5 0 1 81 82 83\n"
    "ACQUISITION_DATE 6 79\n"
    "ACQ 1 84 1\n"
    // First two characters that share their low six bits with others ('a' and '!', 'q' and '1'),
    // so that their rows stand in the same group as rows they must not meet.
    "Sa 1 85 1\n"
    "S! 1 86 1\n"
    "Aq 1 87 1\n"
    "A1 1 88 1\n"
    // Names that part from others and from the strings past their eighth and sixteenth
    // characters.
    "RECEIVER_LOCATION_X 1 89 1\n"
    "RECEIVER_LOCATION 1 90 1\n";

const char* const strings[] = {"Sa 3",
                               "S! 4",
                               "Sq 5",
                               "Aq 6",
                               "A1 7",
                               "Aqua 8",
                               "a 9",
                               "SAMPLE_INTERVAL 0.00025",
                               "SAMPLE 7",
                               "S",
                               "SOURCE_LOCATION 12.5 -3.25",
                               "STACK 4",
                               "SX 9",
                               "DELAY -0.010",
                               "DELAY_EXTRA 3",
                               "DELA 5",
                               "D",
                               "TRACE_TYPE DEAD",
                               "NOTE hello",
                               "Z",
                               "ZZ top",
                               "ACQUISITION_TIME 10:23:45",
                               "ACQUISITION_DATE 12/MAR/1996",
                               "ACQ 2",
                               "",
                               "s lower case",
                               "UNKNOWN 1",
                               "SAMPLE_INTERVAL",
                               "NOTE",
                               "DELAY_EXTRB 3",
                               "DELAY_EXTRA",
                               "RECEIVER_LOCATION_X 4",
                               "RECEIVER_LOCATION_Y 5",
                               "RECEIVER_LOCATIO 6",
                               "ACQUISITION_TIMX 7"};

struct outcome {
    segy::headers headers;
    std::string lines;
};

outcome apply_all(const keyword_table& table) {
    outcome result;
    for (const char* text : strings)
        apply_keyword_string(table, text, result.headers, [&](const keyword_event& event) {
            add_event_line(result.lines, event);
        });
    return result;
}

// The plain search the index stands in for: every row, in load order.
outcome apply_all_row_by_row(const keyword_table& table) {
    outcome result;
    for (const std::string_view text : strings) {
        bool matched = false;
        for (std::size_t r = 0; r < table.entries.size(); ++r) {
            const keyword_entry& row = table.entries[r];
            if (!text.starts_with(row.name)) continue;
            matched = true;
            row_effect effect;
            carry_out(row, text, result.headers, effect);
            add_event_line(result.lines, keyword_event{text, &row, r, &effect});
        }
        if (!matched) add_event_line(result.lines, keyword_event{text});
    }
    return result;
}

TEST(KeywordIndex, FindsTheSameRowsInTheSameOrderAsTheRowByRowSearch) {
    const keyword_table table = parse_keyword_table(dictionary_text);
    const outcome fast = apply_all(table);
    const outcome plain = apply_all_row_by_row(table);
    EXPECT_EQ(fast.headers.trace.bytes, plain.headers.trace.bytes);
    EXPECT_EQ(fast.headers.reel.bytes, plain.headers.reel.bytes);
    EXPECT_EQ(fast.lines, plain.lines);
    // The later of two rows writing one word wins: S stores 2 x 7 into word 21 after SAMPLE's 7.
    EXPECT_EQ(fast.headers.trace.word(60), 7);
    EXPECT_EQ(fast.headers.trace.word(21), 18);  // the last S string of the list is "SX 9"
    EXPECT_NE(fast.lines.find("no row matches UNKNOWN 1\n"), std::string::npos);
    EXPECT_NE(fast.lines.find("function 17 undefined\n"), std::string::npos);
}

TEST(KeywordIndex, RowsWithAnEmptyNameMeetEveryStringInTheirPlace) {
    // Rows of empty name stand among the others in load order: between S's rows, and alone for
    // the empty string.
    std::vector<keyword_entry> rows = parse_keyword_table(dictionary_text).entries;
    keyword_entry catch_all;
    catch_all.function_code = 1;
    catch_all.index = 21;
    catch_all.parameters[0] = 3;
    rows.insert(rows.begin() + 3, catch_all);
    rows.push_back(keyword_entry{"", 99, 0, {}, 0});
    const keyword_table table = make_keyword_table(rows);
    const outcome fast = apply_all(table);
    const outcome plain = apply_all_row_by_row(table);
    EXPECT_EQ(fast.headers.trace.bytes, plain.headers.trace.bytes);
    EXPECT_EQ(fast.lines, plain.lines);
    EXPECT_EQ(fast.lines.find("no row matches"), std::string::npos);
    EXPECT_NE(fast.lines.find("function 99 undefined\n"), std::string::npos);
}

// Both forms of apply_keyword_string over the same strings, from the same headers, which are not
// zero, so that a value stored again and a value left out both show.
void expect_remembered_as_fresh(const keyword_table& table, effect_memory& memory,
                                const std::vector<std::string>& trace) {
    outcome remembered, fresh;
    remembered.headers.trace.bytes.fill(0xA5);
    remembered.headers.reel.bytes.fill(0x5A);
    fresh.headers = remembered.headers;
    std::vector<row_effect> remembered_effects, fresh_effects;
    std::string remembered_lines, fresh_lines;
    for (const std::string& text : trace) {
        apply_keyword_string(table, memory, text, remembered.headers,
                             [&](const keyword_event& event) {
                                 add_event_line(remembered_lines, event);
                                 if (event.effect) remembered_effects.push_back(*event.effect);
                             });
        apply_keyword_string(table, text, fresh.headers, [&](const keyword_event& event) {
            add_event_line(fresh_lines, event);
            if (event.effect) fresh_effects.push_back(*event.effect);
        });
    }
    EXPECT_EQ(remembered.headers.trace.bytes, fresh.headers.trace.bytes);
    EXPECT_EQ(remembered.headers.reel.bytes, fresh.headers.reel.bytes);
    EXPECT_EQ(remembered_lines, fresh_lines);
    ASSERT_EQ(remembered_effects.size(), fresh_effects.size());
    for (std::size_t i = 0; i < fresh_effects.size(); ++i) {
        const row_effect& a = remembered_effects[i];
        const row_effect& b = fresh_effects[i];
        ASSERT_EQ(a.count, b.count) << "event " << i;
        EXPECT_EQ(a.undefined_function, b.undefined_function) << "event " << i;
        for (std::size_t k = 0; k < b.count; ++k) {
            EXPECT_EQ(a.stored[k].first_byte, b.stored[k].first_byte) << "event " << i;
            EXPECT_EQ(a.stored[k].value, b.stored[k].value) << "event " << i;
            EXPECT_EQ(a.stored[k].form, b.stored[k].form) << "event " << i;
            EXPECT_EQ(a.stored[k].header, b.stored[k].header) << "event " << i;
        }
    }
}

// Traces as a survey holds them: the same strings again, some changed, then the first ones back.
TEST(EffectMemory, StoresWhatCarryingTheRowsOutAgainWouldStore) {
    const keyword_table table = parse_keyword_table(dictionary_text);
    std::vector<std::vector<std::string>> traces(
        4, std::vector<std::string>(std::begin(strings), std::end(strings)));
    for (std::string& text : traces[2]) {
        if (text == "SAMPLE_INTERVAL 0.00025") text = "SAMPLE_INTERVAL 0.0005";
        if (text == "ACQUISITION_DATE 12/MAR/1996") text = "ACQUISITION_DATE 13/MAR/1996";
        if (text == "SOURCE_LOCATION 12.5 -3.25") text = "SOURCE_LOCATION 12.5";
        if (text == "NOTE hello") text = "NOTE other";
        if (text == "TRACE_TYPE DEAD") text = "TRACE_TYPE SEISMIC_DATA";
    }
    effect_memory memory = make_effect_memory();
    for (const std::vector<std::string>& trace : traces)
        expect_remembered_as_fresh(table, memory, trace);
}

// More different strings than the memory has places, twice over: strings that share a place take
// it from each other, and a string whose place was taken is carried out afresh, among strings that
// part in a single character anywhere, as a line's receivers do.
TEST(EffectMemory, StringsThatOutnumberItsPlacesStoreWhatTheyWouldAfresh) {
    const keyword_table table = parse_keyword_table(dictionary_text);
    std::vector<std::string> survey;
    for (int n = 0; n < 3000; ++n) {
        survey.push_back("SOURCE_LOCATION " + std::to_string(n % 997) + ".5 -" +
                         std::to_string(n / 997) + ".25");
        survey.push_back("RECEIVER_LOCATION_X " + std::to_string(n));
        survey.push_back(n % 2 ? "NOTE hello" : "NOTE other");
        survey.push_back("STACK " + std::to_string(n % 7));
    }
    effect_memory memory = make_effect_memory();
    expect_remembered_as_fresh(table, memory, survey);
    std::reverse(survey.begin(), survey.end());
    expect_remembered_as_fresh(table, memory, survey);
}

// An observer that stops the run at the first row a string meets (the converter's check for a
// signal) leaves that string unremembered: met again, it carries out every one of its rows.
TEST(EffectMemory, AStringStoppedMidwayIsCarriedOutWholeWhenMetAgain) {
    const keyword_table table = parse_keyword_table(dictionary_text);
    const std::string text = "SAMPLE_INTERVAL 0.00025";
    effect_memory memory = make_effect_memory();
    segy::headers headers;
    struct stop {};
    EXPECT_THROW(apply_keyword_string(table, memory, text, headers,
                                      [](const keyword_event&) { throw stop{}; }),
                 stop);
    std::vector<std::size_t> remembered, fresh;
    apply_keyword_string(table, memory, text, headers, [&](const keyword_event& event) {
        remembered.push_back(event.row_index);
    });
    apply_keyword_string(table, text, headers,
                         [&](const keyword_event& event) { fresh.push_back(event.row_index); });
    EXPECT_GT(fresh.size(), 1u);
    EXPECT_EQ(remembered, fresh);
}

// The scan as the library's character searches do it.
bool reference_next(token_scanner& scanner, std::string_view set, std::string_view& token) {
    const std::size_t start = scanner.text.find_first_not_of(set, scanner.cursor);
    if (start == std::string_view::npos) {
        scanner.cursor = scanner.text.size();
        return false;
    }
    const std::size_t end = scanner.text.find_first_of(set, start);
    token = scanner.text.substr(start, end == std::string_view::npos ? end : end - start);
    scanner.cursor = end == std::string_view::npos ? scanner.text.size() : end + 1;
    return true;
}

TEST(TokenScanner, TakesTheSameTokensAsTheLibrarySearches) {
    const char* const texts[] = {"",       " ",         "KEY",    "KEY 1 2",       "  KEY  1  ",
                                 "A:B::C", "10:23: 45", " : : x", "12/MAR/1996 x", "//a/ /b",
                                 "a\tb c", "x  ",       "::",     "a b:c/d e"};
    const std::string_view sets[] = {spaces, spaces_and_colons, slashes, " :/"};
    for (const char* text : texts) {
        // Every sequence of sets up to three steps long, so each step starts where another left.
        for (std::string_view first : sets)
            for (std::string_view second : sets)
                for (std::string_view third : sets) {
                    token_scanner fast{text};
                    token_scanner plain{text};
                    for (std::string_view set : {first, second, third}) {
                        std::string_view a = "unset", b = "unset";
                        const bool got_a = fast.next(set, a);
                        const bool got_b = reference_next(plain, set, b);
                        ASSERT_EQ(got_a, got_b) << "text '" << text << "'";
                        ASSERT_EQ(fast.cursor, plain.cursor) << "text '" << text << "'";
                        if (got_a) {
                            ASSERT_EQ(a, b) << "text '" << text << "'";
                        }
                    }
                }
    }
}

double c_library_real(const char* text) {
    return std::strtod(text, nullptr);
}
std::int64_t c_library_integer(const char* text) {
    const long long value = std::strtoll(text, nullptr, 10);
    errno = 0;
    return value;
}

TEST(LenientNumbers, ReadEveryTextAsTheCLibraryDoes) {
    const char* const texts[] = {"0",
                                 "-0",
                                 "-0.0",
                                 "0.00025",
                                 "-0.010",
                                 "101.30",
                                 "2.5",
                                 "1000000",
                                 "12abc",
                                 "1.5e3",
                                 "1.5E-3",
                                 "0x1A",
                                 "0x1p3",
                                 " 7",
                                 "\t-8",
                                 "+9",
                                 "inf",
                                 "-INFINITY",
                                 "nan",
                                 ".5",
                                 "-.5",
                                 "5.",
                                 ".",
                                 "-",
                                 "",
                                 "abc",
                                 "1.2.3",
                                 "123456789012345",
                                 "1234567890123456",
                                 "0.1234567890123456789",
                                 "99999999999999999999999",
                                 "-9223372036854775809",
                                 "9223372036854775807",
                                 "3.14159265358979",
                                 "123456.789012345",
                                 "1e400",
                                 "1e-400",
                                 "12:34",
                                 "5/MAR",
                                 "007",
                                 "-000.000100",
                                 "2.50000000000000"};
    for (const char* text : texts) {
        const double expected = c_library_real(text);
        const double got = lenient_real(text);
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(got)) << text;
        else
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text << ": " << got;
        EXPECT_EQ(leading_integer(text), c_library_integer(text)) << text;
    }
}

// Strings are views of the reader's buffer, so a number ends with its view: what the buffer
// holds behind it (the next entry's digits, an exponent, a point) is not read.
TEST(LenientNumbers, AViewEndsTheNumberWhateverFollowsItInMemory) {
    const char* const texts[] = {"",   "-",     "0",   "7",   "12", "-0.010",     "101.30",
                                 "5.", ".5",    "2.5", "-.5", " 7", "1.5e3",      "0x1A",
                                 "1e", "2.5e+", "inf", "007", "+9", "-000.000100"};
    const char* const followers[] = {"9", "0.5", ".25", "e5", "E-3", "x1", "p3", "inity", "(1)"};
    for (const char* text : texts) {
        for (const char* follower : followers) {
            const std::string memory = std::string(text) + follower;
            const std::string_view view(memory.data(), std::strlen(text));
            const double expected = c_library_real(text);
            const double got = lenient_real(view);
            if (std::isnan(expected))
                EXPECT_TRUE(std::isnan(got)) << text << " + " << follower;
            else
                EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text << " + " << follower;
            EXPECT_EQ(leading_integer(view), c_library_integer(text)) << text << " + " << follower;
            for (double factor : {1.0, 100.0, 0.01})
                for (decimal_rounding rounding :
                     {decimal_rounding::half_up, decimal_rounding::toward_zero})
                    EXPECT_EQ(exact_decimal_product(view, factor, rounding),
                              exact_decimal_product(text, factor, rounding))
                        << text << " + " << follower << " x " << factor;
        }
    }
}

TEST(LenientNumbers, ReadPlainDecimalsOfUpToFifteenDigitsExactlyAsStrtod) {
    // Every split of a digit string into whole and fractional part, both signs, with a
    // deterministic spread of digits, so that many quotients fall near a rounding boundary.
    std::uint64_t x = 0x853C49E6748FEA9Bu;
    for (int i = 0; i < 20000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        const int length = 1 + static_cast<int>(x % 16);
        std::string digits = std::to_string(x % 10000000000000000u);
        digits.resize(std::min<std::size_t>(digits.size(), length));
        const std::size_t point = (x >> 20) % (digits.size() + 1);
        std::string text;
        if (x >> 40 & 1) text.push_back('-');
        text.append(digits, 0, point);
        text.push_back('.');
        text.append(digits, point, std::string::npos);
        const double expected = c_library_real(text.c_str());
        const double got = lenient_real(text.c_str());
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text;
        const std::string whole = text.substr(0, text.find('.'));
        ASSERT_EQ(leading_integer(whole.c_str()), c_library_integer(whole.c_str())) << whole;
    }
}

}  // namespace
}  // namespace trimbora::keywords
