// The one reading of every program's command line: what each argument form asks for, the
// options with their values in order, and the names.
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trimbora::platform {
namespace {

// `name` is the spelling a given option is reported under, so `--output d` comes back as `-o` with
// the value d.
constexpr option_row rows[] = {
    {.name = "--csv"},
    {.name = "-o", .other_name = "--output", .takes_value = true},
};
const command_line_table companion{
    .options = rows, .least_names = 1, .most_names = 2, .names = "IN [OUT]"};
// With `only_names`, a leading dash does not make an option: `-1001.dat 3` is two names, and so is
// `--help 3`. A wrong count also gives a fixed text here, where the companion's errors quote
// `names`.
const command_line_table converter{
    .least_names = 2, .most_names = 3, .names = "first count [shot]", .only_names = true};

struct parse_case {
    const command_line_table* table;
    std::vector<std::string> arguments;
    command_request request;
    std::string options;  // each given option as "name=value;"
    std::vector<std::string> names;
    std::string error;
};

// Joins the options into one string, so that a single comparison covers their number, order and
// values. An option without a value gives `--csv=;`, the same shape as one given an empty value.
std::string options_of(const parsed_command_line& parsed) {
    std::string text;
    for (const given_option& o : parsed.options)
        text += std::string(o.name) + "=" + o.value + ";";
    return text;
}

TEST(CommandLine, ReadsEveryFormByTheOneRule) {
    using enum command_request;
    // A usage error does not stop the names from being gathered: `--bogus a` still expects the
    // name a. `-ox` is not read as `-o x` but as an unknown option, and a leading `--` counts as
    // no name, so alone it falls short of either table's least.
    const parse_case cases[] = {
        {&companion, {"a"}, run, "", {"a"}, ""},
        {&companion,
         {"--output", "d", "a", "-o", "e", "--csv"},
         run,
         "-o=d;-o=e;--csv=;",
         {"a"},
         ""},
        // A value is the next argument whatever it holds.
        {&companion, {"a", "-o", "--help"}, run, "-o=--help;", {"a"}, ""},
        {&companion, {"a", "-o", ""}, run, "-o=;", {"a"}, ""},
        {&companion, {"-", "b"}, run, "", {"-", "b"}, ""},
        {&companion, {"--", "-x", "--help"}, run, "", {"-x", "--help"}, ""},
        // Help and version come first, whatever else is wrong, up to "--".
        {&companion, {"--bogus", "-h"}, help, "", {}, ""},
        {&companion, {"a", "b", "c", "--help"}, help, "", {}, ""},
        {&companion, {"--version", "--help"}, version, "", {}, ""},
        {&companion, {"--bogus", "a"}, usage_error, "", {"a"}, "unknown option --bogus"},
        {&companion, {"-ox", "a"}, usage_error, "", {"a"}, "unknown option -ox"},
        {&companion, {"a", "-o"}, usage_error, "", {"a"}, "-o needs a value"},
        {&companion, {}, usage_error, "", {}, "missing IN [OUT]"},
        {&companion, {"--"}, usage_error, "", {}, "missing IN [OUT]"},
        {&companion,
         {"a", "b", "c"},
         usage_error,
         "",
         {"a", "b", "c"},
         "too many names: IN [OUT] only"},
        // The converter: names only, a lone --help or --version, a leading "--" dropped.
        {&converter, {"-1001.dat", "3"}, run, "", {"-1001.dat", "3"}, ""},
        {&converter, {"--", "1001", "3", "7"}, run, "", {"1001", "3", "7"}, ""},
        {&converter, {"--help"}, help, "", {}, ""},
        {&converter, {"--version"}, version, "", {}, ""},
        {&converter, {"--help", "3"}, run, "", {"--help", "3"}, ""},
        {&converter, {"-h"}, usage_error, "", {"-h"}, "wrong number of arguments"},
        {&converter, {"--"}, usage_error, "", {}, "wrong number of arguments"},
        {&converter,
         {"1", "2", "3", "4"},
         usage_error,
         "",
         {"1", "2", "3", "4"},
         "wrong number of arguments"},
    };
    for (const parse_case& c : cases) {
        // The arguments in quotes, to tell which row failed; the quotes keep an empty argument
        // visible.
        std::string shown;
        for (const std::string& a : c.arguments)
            shown += " '" + a + "'";
        const parsed_command_line parsed = parse_command_line(*c.table, c.arguments);
        EXPECT_EQ(parsed.request, c.request) << shown;
        EXPECT_EQ(options_of(parsed), c.options) << shown;
        // Rows that ask for help or version leave `names` empty without holding the parser to it:
        // in `a b c --help` names stand before the request, and what becomes of them is left open.
        if (c.request != help && c.request != version) {
            EXPECT_EQ(parsed.names, c.names) << shown;
        }
        EXPECT_EQ(parsed.error, c.error) << shown;
    }
}

TEST(CommandLine, GivesTheLastValueOfAnOption) {
    const parsed_command_line parsed =
        parse_command_line(companion, std::vector<std::string>{"-o", "d", "a", "--output", "e"});
    // Ends the test on a null pointer, which the next line would dereference.
    ASSERT_NE(last_value(parsed, "-o"), nullptr);
    // Both spellings count as one option, so the later `--output e` wins over `-o d` when asked
    // for as `-o`.
    EXPECT_EQ(*last_value(parsed, "-o"), "e");
    EXPECT_FALSE(given(parsed, "--csv"));
}

}  // namespace
}  // namespace trimbora::platform
