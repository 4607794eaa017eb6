// Writes a synthetic SEG-2 survey: a numbered sequence of shot files with realistic file and
// trace strings and a decaying wavelet per trace, in any data format and byte order, shot one
// after another at a fixed interval. `make_survey --help` lists the options.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/seg2_writer.h"

namespace {

using namespace trimbora::testing;

// What the command line can set, with the defaults in place. The usage text repeats these
// defaults, so change both together.
struct survey_options {
    std::filesystem::path dir = ".";
    int first = 1001;
    int files = 3;
    int traces = 24;
    std::uint32_t samples = 1000;
    int format = 2;
    byte_order order = byte_order::little;
    int strings = 15;
    // Numbers to leave out. One that lies outside the sequence is accepted and has no effect.
    std::set<int> missing;
    std::vector<int> formats;  // per file number, cycled; empty: --format for every file
    std::vector<byte_order> orders;
    int stack = 1;  // the value of every trace's STACK string
    // When the first file number was shot, in seconds since 1970 (12/MAR/1996 10:23:11), and
    // the seconds from one file number to the next (a missing number was shot too).
    std::int64_t first_shot = 826626191;
    int interval = 5;
};

// The ranges quoted here are the ones parse enforces, and neither is derived from the other.
constexpr const char* usage_text =
    "usage: make_survey --dir DIR [OPTION VALUE]...\n"
    "Writes a synthetic SEG-2 survey, the files FIRST.dat, FIRST+1.dat, ..., into DIR: each\n"
    "trace a decaying wavelet arriving later on farther channels, with the file and trace\n"
    "strings a recorder writes (date and time, locations, filters, descaling factor, ...).\n"
    "\n"
    "  --dir DIR         where to write the files (created if missing; default .)\n"
    "  --first N         the first file number, 1-32767 (default 1001)\n"
    "  --files N         how many file numbers, missing ones included (default 3)\n"
    "  --traces N        traces per file, 1-8191 (default 24)\n"
    "  --samples N       samples per trace, 0-65535 (default 1000)\n"
    "  --format F        SEG-2 data format of every file: 1 int16, 2 int32, 3 20-bit packed,\n"
    "                    4 float32, 5 float64 (default 2)\n"
    "  --formats F,...   one format per file number, in turn, starting over when the list\n"
    "                    runs out (default: --format for every file)\n"
    "  --order O         byte order of every file: little or big (default little)\n"
    "  --orders O,...    one byte order per file number, in turn (default: --order)\n"
    "  --strings N       trace strings per trace, 0-20, the most common first (default 15)\n"
    "  --stack N         the value of every trace's STACK string (default 1)\n"
    "  --missing N,...   file numbers not to write, as a crew's deleted shots (default none)\n"
    "  --start D,T       when the first file number was shot, dd/MMM/yyyy,hh:mm:ss\n"
    "                    (default 12/MAR/1996,10:23:11)\n"
    "  --interval S      seconds from one file number to the next, 0-86400 (default 5); the\n"
    "                    date and time strings count up across minutes, hours and days\n"
    "  --help            print this text\n"
    "\n"
    "Prints one line saying what it wrote. Exit status 0, or 2 for a wrong option, 1 when a\n"
    "file could not be written.\n";

// Splits at commas and keeps empty items in the middle, so "1,,2" gives three items and the empty
// one is refused later by number_in. An empty value gives no items, and a comma at the very end
// adds none.
std::vector<std::string> split_list(const char* value) {
    std::vector<std::string> items;
    std::stringstream list(value);
    std::string item;
    while (std::getline(list, item, ','))
        items.push_back(item);
    return items;
}

// The counts a recorder might have stored for sample i of trace t: a wavelet arriving later on
// farther channels, with a little deterministic noise.
double synthetic_count(int file, int trace, std::uint32_t i) {
    // The wavelet reaches trace 0 at sample 40 and trace 10 at sample 100. From there t counts in
    // units of 12 samples.
    const double arrival = 40.0 + 6.0 * trace;
    const double t = (static_cast<double>(i) - arrival) / 12.0;
    // Zero before the arrival. After it the sine repeats every 2.5 units, 30 samples, and the
    // amplitude falls by a factor of e every 3 units, 36 samples.
    const double wavelet =
        t < 0 ? 0.0 : std::exp(-t / 3.0) * std::sin(2.0 * std::numbers::pi * t / 2.5);
    // Unsigned arithmetic wraps around without harm, and the result depends on nothing but file,
    // trace and sample, so the same options write the same samples again.
    const std::uint32_t hash = (i * 2654435761u) ^ (static_cast<std::uint32_t>(trace) * 40503u) ^
                               static_cast<std::uint32_t>(file);
    // The remainder runs from 0 to 2000, which becomes -1.0 to 1.0.
    const double noise = static_cast<double>(hash % 2001) / 1000.0 - 1.0;
    // The magnitude stays within 12000 + 25 = 12025. make_trace relies on this bound when it
    // scales the counts to integer formats.
    return 12000.0 * wavelet + 25.0 * noise;
}

// Turns the same synthetic counts into the chosen format, each with a scale of its own that
// descaling_factor undoes. Change a scale here and the factor there has to follow.
seg2_trace make_trace(const survey_options& o, int file, int trace) {
    const std::uint32_t n = o.samples;
    switch (o.format) {
        case 1: {
            // Counts of at most 12025 fit 16 bits unscaled.
            std::vector<std::int16_t> s(n);
            for (std::uint32_t i = 0; i < n; ++i)
                s[i] = static_cast<std::int16_t>(std::lround(synthetic_count(file, trace, i)));
            return int16_trace(s);
        }
        case 2: {
            // Scaled by 64, the largest magnitude is 769600, which 16 bits could not hold but 32
            // bits do with ease.
            std::vector<std::int32_t> s(n);
            for (std::uint32_t i = 0; i < n; ++i)
                s[i] =
                    static_cast<std::int32_t>(std::lround(64.0 * synthetic_count(file, trace, i)));
            return int32_trace(s);
        }
        case 3: {
            // Each sample as mantissa x 2^shift, with the smallest shift that fits the mantissa.
            std::vector<packed_group> groups;
            // Samples are packed in groups of four. When the count is not a multiple of four, the
            // last group holds fewer mantissas: 5 samples make one group of 4 and one of 1.
            for (std::uint32_t first = 0; first < n; first += 4) {
                packed_group g{0, {}};
                for (std::uint32_t k = 0; k < 4 && first + k < n; ++k) {
                    long value = std::lround(16.0 * synthetic_count(file, trace, first + k));
                    unsigned shift = 0;
                    // Halves until the mantissa fits: 100000 becomes 50000, then 25000 with a
                    // shift of 2, and 25000 x 4 is 100000 again. Halving drops low bits of odd
                    // values. The lower limit is -32767 because a negative value is stored one
                    // lower, and -32768 is the last that 16 bits hold.
                    while (value > 32767 || value < -32767) {
                        value /= 2;
                        ++shift;
                    }
                    // One's complement: a negative mantissa is stored one below its value.
                    const long stored = value < 0 ? value - 1 : value;
                    // Sample k has its shift in the four bits from bit 4k on, so a shift of 2 for
                    // k = 1 adds 0x20. Counts scaled by 16 stay within 192400, which needs a shift
                    // of 3 at most, well inside four bits.
                    g.shifts = static_cast<std::uint16_t>(g.shifts | shift << (4 * k));
                    // For example, -5 is stored as -6, whose 16 bits are 0xFFFA, the complement of
                    // 5.
                    g.mantissas.push_back(static_cast<std::uint16_t>(stored));
                }
                groups.push_back(g);
            }
            return packed20_trace(groups);
        }
        case 4: {
            std::vector<float> s(n);
            for (std::uint32_t i = 0; i < n; ++i)
                s[i] = static_cast<float>(synthetic_count(file, trace, i) * 0.001);
            return float32_trace(s);
        }
        // Format 5, as parse lets no number outside 1 to 5 through.
        default: {
            std::vector<double> s(n);
            for (std::uint32_t i = 0; i < n; ++i)
                s[i] = synthetic_count(file, trace, i) * 0.001;
            return float64_trace(s);
        }
    }
}

// The descaling factor that brings each format's stored numbers (see make_trace) to the same
// physical values, as a recorder's own factor would: 0.16 per count of the wavelet.
const char* descaling_factor(int format) {
    // Each factor is 0.16 divided by the scale in make_trace: 0.16 / 64 = 0.0025 for format 2,
    // 0.16 / 16 = 0.01 for format 3 and 0.16 / 0.001 = 160 for the two floating-point formats.
    switch (format) {
        case 1:
            return "0.16";
        case 2:
            return "0.0025";
        case 3:
            return "0.01";
        default:
            return "160";
    }
}

std::vector<string_entry> trace_strings(const survey_options& o, int file, int trace) {
    // Counted from the file number, not from the files written, so missing numbers leave gaps:
    // with the first at 1001, file 1003 is shot 3 even if 1002 is missing. Its source then stands
    // at -5.0 + 2.5 x 2 = 0.
    const int shot = file - o.first + 1;
    // The order matters, since --strings keeps entries from the front: the default of 15 ends with
    // CDP_NUMBER. The 20 entries match the upper limit of that option. Trace counts from 0, hence
    // the + 1 for channel numbers.
    std::vector<std::string> all = {
        "CHANNEL_NUMBER " + std::to_string(trace + 1),
        "SAMPLE_INTERVAL 0.00025",
        "DELAY -0.010",
        std::string("DESCALING_FACTOR ") + descaling_factor(o.format),
        "RECEIVER_LOCATION " + std::to_string(2.5 * trace) + " 0.00 101.30",
        "SOURCE_LOCATION " + std::to_string(-5.0 + 2.5 * (shot - 1)) + " 0.00 101.10",
        "SHOT_SEQUENCE_NUMBER " + std::to_string(shot),
        "STACK " + std::to_string(o.stack),
        "TRACE_TYPE SEISMIC_DATA",
        "FIXED_GAIN 24",
        "LOW_CUT_FILTER 10 24",
        "HIGH_CUT_FILTER 250 24",
        "NOTCH_FREQUENCY 0",
        "ALIAS_FILTER 1500 48",
        "CDP_NUMBER " + std::to_string(100 + shot + trace),
        "CDP_TRACE " + std::to_string(trace + 1),
        "RECEIVER_STATION_NUMBER " + std::to_string(101 + trace),
        "SOURCE_STATION_NUMBER " + std::to_string(99 + shot),
        "LINE_ID L07",
        "NOTE synthetic trace",
    };
    // The smaller of the two sizes, so that resize can shorten the list but not pad it with empty
    // strings.
    all.resize(std::min<std::size_t>(all.size(), static_cast<std::size_t>(o.strings)));
    return {all.begin(), all.end()};
}

// Used in both directions, by date_and_time to write a month and by parse_start to find one.
// January is at index 0.
constexpr const char* month_names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The recorder's ACQUISITION_DATE and ACQUISITION_TIME values of a moment, in UTC.
std::pair<std::string, std::string> date_and_time(std::int64_t seconds_since_1970) {
    using namespace std::chrono;
    const sys_seconds moment{seconds{seconds_since_1970}};
    // Rounds down rather than towards zero, so a moment before 1970 still gets the right day and a
    // time of day that is not negative.
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss clock{moment - day};
    char date_text[16];
    char time_text[16];
    std::snprintf(date_text, sizeof date_text, "%02u/%s/%04d", static_cast<unsigned>(date.day()),
                  month_names[static_cast<unsigned>(date.month()) - 1],
                  static_cast<int>(date.year()));
    std::snprintf(
        time_text, sizeof time_text, "%02d:%02d:%02d", static_cast<int>(clock.hours().count()),
        static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()));
    return {date_text, time_text};
}

// "12/MAR/1996,10:23:11" as seconds since 1970.
std::optional<std::int64_t> parse_start(const std::string& text) {
    unsigned day = 0, hour = 0, minute = 0, second = 0;
    int year = 0;
    char month[4] = {};
    char end = 0;
    // Six conversions have to succeed and the seventh must not: the final %c catches any text
    // after the seconds, which makes the result 7. The month is read as at most three capitals,
    // which with the closing zero fill the array.
    if (std::sscanf(text.c_str(), "%2u/%3[A-Z]/%4d,%2u:%2u:%2u%c", &day, month, &year, &hour,
                    &minute, &second, &end) != 6)
        return std::nullopt;
    // Stays 0 when no name matches, and month 0 makes the date invalid in the check below.
    unsigned month_number = 0;
    for (unsigned m = 0; m < 12; ++m)
        if (std::string(month) == month_names[m]) month_number = m + 1;
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{month_number},
                              std::chrono::day{day}};
    // ok() also refuses days that the month does not have, such as 31/FEB. The ranges of hour,
    // minute and second have to be checked by hand.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return (sys_days{date}.time_since_epoch() + hours{hour} + minutes{minute} + seconds{second}) /
           seconds{1};
}

std::vector<string_entry> file_strings(const survey_options& o, int file) {
    // The time follows the file number, so a missing number still uses up its interval: with the
    // defaults, file 1003 was shot 2 x 5 = 10 seconds after 10:23:11. The offset is widened to 64
    // bits before the multiplication.
    const auto [date, time] =
        date_and_time(o.first_shot + static_cast<std::int64_t>(file - o.first) * o.interval);
    return {"ACQUISITION_DATE " + date,    "ACQUISITION_TIME " + time,
            "TRACE_SORT AS_ACQUIRED",      "UNITS METERS",
            "CLIENT Field Geophysics Ltd", "COMPANY trimbora survey crew",
            "INSTRUMENT SYNTHETIC 24-BIT", "JOB_ID J-2026-11",
            "OBSERVER R. Okafor",          "NOTE file " + std::to_string(file)};
}

// A whole number within [low, high], or nothing.
std::optional<long> number_in(const char* text, long low, long high) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Refuses text without digits and text with anything after the number, such as "12x". A number
    // too large for long comes back from strtol as the largest long, which the range check then
    // refuses.
    if (end == text || *end != '\0' || value < low || value > high) return std::nullopt;
    return value;
}

std::optional<byte_order> order_named(const std::string& name) {
    if (name == "little") return byte_order::little;
    if (name == "big") return byte_order::big;
    return std::nullopt;
}

// Reads the options into `o`; on a wrong one, says which and returns false.
bool parse(int argc, char** argv, survey_options& o) {
    // Options come in pairs of name and value. --help has no value, so it works only on its own,
    // where main handles it before this is called.
    for (int i = 1; i < argc; i += 2) {
        const std::string key = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "make_survey: %s needs a value\n", key.c_str());
            return false;
        }
        const char* value = argv[i + 1];
        bool valid = true;
        // Changes the field only when the number is in range, and leaves the verdict in valid for
        // the common check at the end of the loop. The bounds passed below keep the cast within
        // each field's type.
        const auto take = [&](auto& field, long low, long high) {
            const std::optional<long> number = number_in(value, low, high);
            valid = number.has_value();
            if (valid) field = static_cast<std::remove_reference_t<decltype(field)>>(*number);
        };
        if (key == "--dir")
            o.dir = value;
        else if (key == "--first")
            take(o.first, 1, 32767);
        else if (key == "--files")
            take(o.files, 0, 32767);
        else if (key == "--traces")
            take(o.traces, 1, 8191);
        else if (key == "--samples")
            take(o.samples, 0, 65535);
        else if (key == "--format")
            take(o.format, 1, 5);
        else if (key == "--strings")
            take(o.strings, 0, 20);
        else if (key == "--stack")
            take(o.stack, -32768, 32767);
        else if (key == "--interval")
            take(o.interval, 0, 86400);
        else if (key == "--order") {
            const std::optional<byte_order> order = order_named(value);
            valid = order.has_value();
            if (valid) o.order = *order;
        } else if (key == "--formats") {
            // One bad item makes the whole option invalid, and later good ones do not reset that.
            // Giving the option twice appends to the list instead of replacing it.
            for (const std::string& item : split_list(value)) {
                const std::optional<long> format = number_in(item.c_str(), 1, 5);
                valid = valid && format.has_value();
                if (format) o.formats.push_back(static_cast<int>(*format));
            }
            // An empty value is refused, because an empty list already has the meaning of --format
            // for every file.
            valid = valid && !o.formats.empty();
        } else if (key == "--orders") {
            for (const std::string& item : split_list(value)) {
                const std::optional<byte_order> order = order_named(item);
                valid = valid && order.has_value();
                if (order) o.orders.push_back(*order);
            }
            valid = valid && !o.orders.empty();
        } else if (key == "--missing") {
            // The set absorbs repeated numbers. Unlike the two lists above, an empty value is
            // accepted here and simply adds none.
            for (const std::string& item : split_list(value)) {
                const std::optional<long> number = number_in(item.c_str(), 1, 32767);
                valid = valid && number.has_value();
                if (number) o.missing.insert(static_cast<int>(*number));
            }
        } else if (key == "--start") {
            const std::optional<std::int64_t> start = parse_start(value);
            valid = start.has_value();
            if (start) o.first_shot = *start;
        } else {
            std::fprintf(stderr, "make_survey: unknown option %s\n", key.c_str());
            return false;
        }
        if (!valid) {
            std::fprintf(stderr, "make_survey: %s %s is not a valid value\n", key.c_str(), value);
            return false;
        }
    }
    // Checked after the loop because --first and --files may come in either order. The last number
    // is first + files - 1, so 1001 with 3 files ends at 1003.
    if (o.first + o.files - 1 > 32767) {
        std::fputs("make_survey: the last file number would pass 32767\n", stderr);
        return false;
    }
    return true;
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ",") + item;
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::fputs(usage_text, stdout);
        return 0;
    }
    survey_options o;
    if (!parse(argc, argv, o)) {
        std::fputs("make_survey --help lists the options\n", stderr);
        return 2;
    }
    std::error_code error;
    // With an error code passed, failure is reported rather than thrown, and a directory that
    // already exists is no error.
    std::filesystem::create_directories(o.dir, error);
    if (error) {
        std::fprintf(stderr, "make_survey: %s: %s\n", o.dir.string().c_str(),
                     error.message().c_str());
        return 1;
    }
    int written = 0;
    std::uintmax_t bytes = 0;
    std::vector<std::string> missing;
    for (int f = 0; f < o.files; ++f) {
        const int number = o.first + f;
        // Skipped numbers still advance f, so formats and orders go by file number: with --formats
        // 1,2 and 1002 missing, 1003 has f = 2 and gets format 1.
        if (o.missing.count(number)) {
            missing.push_back(std::to_string(number));
            continue;
        }
        // A copy for each file, so that a format or order picked from a list does not carry over
        // to the next one.
        survey_options per_file = o;
        if (!o.formats.empty())
            per_file.format = o.formats[static_cast<std::size_t>(f) % o.formats.size()];
        if (!o.orders.empty())
            per_file.order = o.orders[static_cast<std::size_t>(f) % o.orders.size()];
        seg2_file file;
        file.order = per_file.order;
        file.strings = file_strings(o, number);
        for (int t = 0; t < o.traces; ++t) {
            seg2_trace trace = make_trace(per_file, number, t);
            // Takes per_file rather than o, because the descaling factor has to fit the format
            // this file's samples were written in.
            trace.strings = trace_strings(per_file, number, t);
            file.traces.push_back(std::move(trace));
        }
        const std::vector<unsigned char> content = build_seg2(file);
        const std::filesystem::path name = o.dir / (std::to_string(number) + ".dat");
        std::FILE* out = std::fopen(name.string().c_str(), "wb");
        const bool complete =
            out && std::fwrite(content.data(), 1, content.size(), out) == content.size();
        // The order matters: a null file is not passed to fclose, and an open one is closed even
        // after a short write. fclose can fail as well, when the last buffered bytes do not reach
        // the disk. On failure the run ends, and the files already written stay.
        if (!out || std::fclose(out) != 0 || !complete) {
            std::fprintf(stderr, "make_survey: could not write %s\n", name.string().c_str());
            return 1;
        }
        ++written;
        bytes += content.size();
    }
    std::vector<std::string> formats, orders;
    // Without a list, the single format stands in for it. The conditional makes a temporary
    // vector, which lives until the loop is done.
    for (int format : o.formats.empty() ? std::vector<int>{o.format} : o.formats)
        formats.push_back(std::to_string(format));
    for (byte_order order : o.orders.empty() ? std::vector<byte_order>{o.order} : o.orders)
        orders.push_back(order == byte_order::big ? "big" : "little");
    const auto [date, time] = date_and_time(o.first_shot);
    // Judged by the length of the lists, not their contents, so "--formats 2,2" is still described
    // as a list.
    const bool one_kind = formats.size() == 1 && orders.size() == 1;
    const std::string kind = one_kind ? "format " + formats[0] + ", " + orders[0] + "-endian"
                                      : "formats " + joined(formats) + " and byte orders " +
                                            joined(orders) +
                                            " by file number in turn, missing numbers included";
    // The file count leaves out missing numbers while the range includes them, hence the "without"
    // part when there are some.
    std::printf(
        "make_survey: wrote %d files of %d traces x %u samples (%s), %ju bytes, numbers %d to "
        "%d%s%s, into %s; shot from %s %s, %d s apart\n",
        written, o.traces, o.samples, kind.c_str(), bytes, o.first, o.first + o.files - 1,
        missing.empty() ? "" : " without ", joined(missing).c_str(), o.dir.string().c_str(),
        date.c_str(), time.c_str(), o.interval);
    return 0;
}
