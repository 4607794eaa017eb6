/*
 * Turns the arguments into a command whose values have been checked. The platform's parser splits
 * them by the option table, then command_of converts each value and stops at the first bad one,
 * leaving its message in error. A caller therefore looks at help, version and error before it uses
 * what. parse_command_line runs both steps, while command_of alone serves a front end that has
 * already parsed.
 */
#include "look/command_line.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "words/qc_options.h"

namespace trimbora::look {

const char* const usage_text =
    "usage: trimbora-look FILE.sgy [--record N[,N...]]... [-o DIR] [--gain record|trace]\n"
    "                     [--clip PERCENT] [--trace-width PIXELS] [--height PIXELS]\n"
    "                     [--tmax SECONDS] [--qc [--qc-THRESHOLD X]...]\n";

namespace {

// from_chars has to stop exactly at the end of the text, so "12x", " 12" and "+12" are all
// refused, as is a number too large for the type.
template <typename Number>
std::optional<Number> whole_number(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, failed] = std::from_chars(text.data(), end, value);
    if (failed != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> real_number(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, failed] = std::from_chars(text.data(), end, value);
    if (failed != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

// "1001,1003" into its record numbers; false when any part is not one.
bool add_records(const std::string& list, std::vector<std::int32_t>& into) {
    // Each turn takes the text up to the next comma. At the last part comma is npos, and the huge
    // length makes substr run to the end. An empty part is no number, so "1001," and "1001,,1003"
    // give false; the numbers before it are already in the vector by then.
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        const auto number = whole_number<std::int32_t>(list.substr(start, comma - start));
        if (!number) return false;
        into.push_back(*number);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

}  // namespace

// A new option needs a row here, a branch in command_of and its words in usage_text. The loop in
// command_of has no final else, so a row without a branch would be accepted and do nothing.
constexpr platform::option_row own_options[] = {
    {.name = "--record", .takes_value = true},
    {.name = "-o", .other_name = "--output", .takes_value = true},
    {.name = "--gain", .takes_value = true},
    {.name = "--clip", .takes_value = true},
    {.name = "--trace-width", .takes_value = true},
    {.name = "--height", .takes_value = true},
    {.name = "--tmax", .takes_value = true},
    {.name = "--qc"},
};
constexpr auto options = words::with_qc_options(own_options);

// One name at least and at most: this is what lets command_of take names[0] without looking at the
// count.
const platform::command_line_table command_line{
    .options = options, .least_names = 1, .most_names = 1, .names = "FILE.sgy"};

parsed_command command_of(const platform::parsed_command_line& parsed) {
    parsed_command result;
    result.help = parsed.request == platform::command_request::help;
    result.version = parsed.request == platform::command_request::version;
    if (parsed.request == platform::command_request::usage_error) result.error = parsed.error;
    // Help, version and a usage error end here with what at its defaults; parsed.names may not
    // hold a file in these cases.
    if (parsed.request != platform::command_request::run) return result;
    command& c = result.what;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    std::string why;
    if (!words::read_qc_options(parsed, c.qc, c.qc_limits, why)) return fail(why);
    // Options are handled in the order given. Repeated --record options add to one list, while for
    // the others the last one stands. The QC options were read above and match no branch here.
    for (const platform::given_option& option : parsed.options) {
        const std::string a(option.name);
        const std::string& value = option.value;
        if (a == "--record") {
            if (!add_records(value, c.records))
                return fail("--record takes record numbers, not \"" + value + "\"");
        } else if (a == "-o") {
            // An empty name would be the current folder by accident, not the file's.
            if (value.empty()) return fail("-o takes a folder name, not \"\"");
            c.directory = value;
        } else if (a == "--gain") {
            if (value == "record")
                c.display.gain = gain_mode::record;
            else if (value == "trace")
                c.display.gain = gain_mode::trace;
            else
                return fail("--gain is record or trace, not \"" + value + "\"");
        } else if (a == "--clip") {
            const auto percent = real_number(value);
            // The test is written as "not within the range" so that it refuses NaN too, which
            // from_chars reads from "nan" and which would pass a test for below 0 or above 100.
            if (!percent || !(*percent >= 0 && *percent <= 100))
                return fail("--clip takes a percentile from 0 to 100, not \"" + value + "\"");
            c.display.clip_percent = *percent;
        } else if (a == "--trace-width" || a == "--height") {
            const bool width = a == "--trace-width";
            const auto pixels = whole_number<int>(value);
            // The two options share the branch and differ in range and target: 1 to 400 for the
            // trace width, 50 to 20000 for the height, ends included.
            const int least = width ? 1 : 50, most = width ? 400 : 20000;
            if (!pixels || *pixels < least || *pixels > most)
                return fail(a + " takes " + std::to_string(least) + " to " + std::to_string(most) +
                            " pixels, not \"" + value + "\"");
            (width ? c.display.trace_width : c.display.plot_height) = *pixels;
        } else if (a == "--tmax") {
            const auto seconds = real_number(value);
            // "inf" is read as a number and is above 0, so it takes isfinite to refuse it; NaN
            // already fails the comparison.
            if (!seconds || !(*seconds > 0) || !std::isfinite(*seconds))
                return fail("--tmax takes a positive number of seconds, not \"" + value + "\"");
            // Seconds on the command line, milliseconds from here on: 1.5 becomes 1500.
            c.display.until_ms = *seconds * 1000;
        }
    }
    c.file = parsed.names[0];
    return result;
}

parsed_command parse_command_line(const std::vector<std::string>& arguments) {
    return command_of(platform::parse_command_line(command_line, arguments));
}

}  // namespace trimbora::look
