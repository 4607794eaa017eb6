/*
 * Turns the program's arguments into a parsed_command in one pass from left to right. Each
 * option's text goes through a strict number reader or a comparison with fixed words, then into
 * the command inside the result. The pass stops at the first bad argument, with a message in
 * error, or at a help or version request, which returns before the check for a file. So a result
 * with help or version set may have no file.
 */
#include "look/command_line.h"

#include <charconv>
#include <optional>

#include "platform/common_arguments.h"

namespace trimbora::look {

const char* const usage_text =
    "usage: trimbora-look FILE.sgy [--record N[,N...]]... [-o DIR] [--gain record|trace]\n"
    "                     [--clip PERCENT] [--trace-width PIXELS] [--height PIXELS]\n";

namespace {

// The whole text must be the number: "12x" stops before the end and is refused, as are an empty
// text, a leading space or plus sign, and a value too large for Number.
template <typename Number>
std::optional<Number> whole_number(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, failed] = std::from_chars(text.data(), end, value);
    if (failed != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

// from_chars also reads "nan" and "inf", so a caller that needs a range must check it.
std::optional<double> real_number(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, failed] = std::from_chars(text.data(), end, value);
    if (failed != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

// "1001,1003" into its record numbers; false when any part is not one.
bool add_records(const std::string& list, std::vector<std::int32_t>& into) {
    // Without a further comma, the count passed to substr runs past the end and is cut to the rest
    // of the list. "1001," leaves an empty last part, which is refused after 1001 has been added.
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

parsed_command parse_command_line(const std::vector<std::string>& arguments) {
    parsed_command result;
    command& c = result.what;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        const platform::common_argument common = platform::common_argument_of(a);
        if (common == platform::common_argument::help ||
            common == platform::common_argument::short_help) {
            result.help = true;
            return result;
        }
        if (common == platform::common_argument::version) {
            result.version = true;
            return result;
        }
        const bool takes_value = a == "--record" || a == "-o" || a == "--output" || a == "--gain" ||
                                 a == "--clip" || a == "--trace-width" || a == "--height";
        // Ensures that each ++i below stays inside the list. The next argument is taken as the
        // value even when it begins with a dash.
        if (takes_value && i + 1 == arguments.size()) return fail(a + " needs a value");
        if (a == "--record") {
            // Repeated options add to the same list, in the order given.
            if (!add_records(arguments[++i], c.records))
                return fail("--record takes record numbers, not \"" + arguments[i] + "\"");
        } else if (a == "-o" || a == "--output") {
            c.directory = arguments[++i];
        } else if (a == "--gain") {
            const std::string& mode = arguments[++i];
            if (mode == "record")
                c.display.gain = gain_mode::record;
            else if (mode == "trace")
                c.display.gain = gain_mode::trace;
            else
                return fail("--gain is record or trace, not \"" + mode + "\"");
        } else if (a == "--clip") {
            const auto percent = real_number(arguments[++i]);
            // Written as a negated range so that NaN, which fails both comparisons, is refused
            // too.
            if (!percent || !(*percent >= 0 && *percent <= 100))
                return fail("--clip takes a percentile from 0 to 100, not \"" + arguments[i] +
                            "\"");
            c.display.clip_percent = *percent;
        } else if (a == "--trace-width" || a == "--height") {
            const bool width = a == "--trace-width";
            const auto pixels = whole_number<int>(arguments[++i]);
            const int least = width ? 1 : 50, most = width ? 400 : 20000;
            if (!pixels || *pixels < least || *pixels > most)
                return fail(a + " takes " + std::to_string(least) + " to " + std::to_string(most) +
                            " pixels, not \"" + arguments[i] + "\"");
            (width ? c.display.trace_width : c.display.plot_height) = *pixels;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return fail("unknown option " + a);
        } else if (!c.file.empty()) {
            return fail("one file at a time: " + c.file.string() + " and " + a);
        } else {
            c.file = a;
        }
    }
    // Also reached when the only file argument was an empty string.
    if (c.file.empty()) return fail("no file named");
    return result;
}

}  // namespace trimbora::look
