// Writes a synthetic SEG-2 survey: a numbered sequence of shot files with realistic file and
// trace strings and a decaying wavelet per trace, in any data format and byte order.
//
//   make_survey --dir DIR [--first 1001] [--files 3] [--traces 24] [--samples 1000]
//               [--format 1..5] [--order little|big] [--strings 15] [--missing N,N,...]
//               [--formats F,F,...] [--orders little|big,...] [--stack 1]
//
// --formats and --orders give one value per file number, in turn from the first, and start over
// when the list runs out: a survey with several data formats and both byte orders.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/seg2_writer.h"

namespace {

using namespace trimbora::testing;

struct survey_options {
    std::filesystem::path dir = ".";
    int first = 1001;
    int files = 3;
    int traces = 24;
    std::uint32_t samples = 1000;
    int format = 2;
    byte_order order = byte_order::little;
    int strings = 15;
    std::set<int> missing;
    std::vector<int> formats;  // per file number, cycled; empty: --format for every file
    std::vector<byte_order> orders;
    int stack = 1;  // the value of every trace's STACK string
};

std::vector<std::string> split_list(const char* value) {
    std::vector<std::string> items;
    std::stringstream list(value);
    std::string item;
    while (std::getline(list, item, ','))
        items.push_back(item);
    return items;
}

byte_order order_named(const std::string& name) {
    return name == "big" ? byte_order::big : byte_order::little;
}

// The counts a recorder might have stored for sample i of trace t: a wavelet arriving later on
// farther channels, with a little deterministic noise.
double synthetic_count(int file, int trace, std::uint32_t i) {
    const double arrival = 40.0 + 6.0 * trace;
    const double t = (static_cast<double>(i) - arrival) / 12.0;
    const double wavelet = t < 0 ? 0.0 : std::exp(-t / 3.0) * std::sin(2.0 * M_PI * t / 2.5);
    const std::uint32_t hash = (i * 2654435761u) ^ (static_cast<std::uint32_t>(trace) * 40503u) ^
                               static_cast<std::uint32_t>(file);
    const double noise = static_cast<double>(hash % 2001) / 1000.0 - 1.0;
    return 12000.0 * wavelet + 25.0 * noise;
}

seg2_trace make_trace(const survey_options& o, int file, int trace) {
    const std::uint32_t n = o.samples;
    switch (o.format) {
        case 1: {
            std::vector<std::int16_t> s(n);
            for (std::uint32_t i = 0; i < n; ++i)
                s[i] = static_cast<std::int16_t>(std::lround(synthetic_count(file, trace, i)));
            return int16_trace(s);
        }
        case 2: {
            std::vector<std::int32_t> s(n);
            for (std::uint32_t i = 0; i < n; ++i)
                s[i] =
                    static_cast<std::int32_t>(std::lround(64.0 * synthetic_count(file, trace, i)));
            return int32_trace(s);
        }
        case 3: {
            // Each sample as mantissa x 2^shift, with the smallest shift that fits the mantissa.
            std::vector<packed_group> groups;
            for (std::uint32_t first = 0; first < n; first += 4) {
                packed_group g{0, {}};
                for (std::uint32_t k = 0; k < 4 && first + k < n; ++k) {
                    long value = std::lround(16.0 * synthetic_count(file, trace, first + k));
                    unsigned shift = 0;
                    while (value > 32767 || value < -32767) {
                        value /= 2;
                        ++shift;
                    }
                    // One's complement: a negative mantissa is stored one below its value.
                    const long stored = value < 0 ? value - 1 : value;
                    g.shifts = static_cast<std::uint16_t>(g.shifts | shift << (4 * k));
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
    const int shot = file - o.first + 1;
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
    all.resize(std::min<std::size_t>(all.size(), static_cast<std::size_t>(o.strings)));
    return {all.begin(), all.end()};
}

std::vector<string_entry> file_strings(int file) {
    return {
        "ACQUISITION_DATE 12/MAR/1996", "ACQUISITION_TIME 10:23:" + std::to_string(10 + file % 50),
        "TRACE_SORT AS_ACQUIRED",       "UNITS METERS",
        "CLIENT Field Geophysics Ltd",  "COMPANY trimbora survey crew",
        "INSTRUMENT SYNTHETIC 24-BIT",  "JOB_ID J-2026-11",
        "OBSERVER R. Okafor",           "NOTE file " + std::to_string(file)};
}

bool parse(int argc, char** argv, survey_options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        if (key == "--dir")
            o.dir = value;
        else if (key == "--first")
            o.first = std::atoi(value);
        else if (key == "--files")
            o.files = std::atoi(value);
        else if (key == "--traces")
            o.traces = std::atoi(value);
        else if (key == "--samples")
            o.samples = static_cast<std::uint32_t>(std::atol(value));
        else if (key == "--format")
            o.format = std::atoi(value);
        else if (key == "--order")
            o.order = order_named(value);
        else if (key == "--formats") {
            for (const std::string& item : split_list(value))
                o.formats.push_back(std::atoi(item.c_str()));
        } else if (key == "--orders") {
            for (const std::string& item : split_list(value))
                o.orders.push_back(order_named(item));
        } else if (key == "--stack")
            o.stack = std::atoi(value);
        else if (key == "--strings")
            o.strings = std::atoi(value);
        else if (key == "--missing") {
            std::stringstream list(value);
            std::string item;
            while (std::getline(list, item, ','))
                o.missing.insert(std::atoi(item.c_str()));
        } else
            return false;
    }
    bool formats_valid = o.format >= 1 && o.format <= 5;
    for (int format : o.formats)
        formats_valid = formats_valid && format >= 1 && format <= 5;
    return argc % 2 == 1 && formats_valid && o.samples <= 16383;
}

}  // namespace

int main(int argc, char** argv) {
    survey_options o;
    if (!parse(argc, argv, o)) {
        std::fputs(
            "usage: make_survey --dir DIR [--first N] [--files N] [--traces N] [--samples N]\n"
            "                   [--format 1..5] [--order little|big] [--strings N] [--missing "
            "N,...]\n"
            "                   [--formats F,F,...] [--orders little|big,...] [--stack N]\n",
            stderr);
        return 2;
    }
    std::filesystem::create_directories(o.dir);
    for (int f = 0; f < o.files; ++f) {
        const int number = o.first + f;
        if (o.missing.count(number)) continue;
        survey_options per_file = o;
        if (!o.formats.empty())
            per_file.format = o.formats[static_cast<std::size_t>(f) % o.formats.size()];
        if (!o.orders.empty())
            per_file.order = o.orders[static_cast<std::size_t>(f) % o.orders.size()];
        seg2_file file;
        file.order = per_file.order;
        file.strings = file_strings(number);
        for (int t = 0; t < o.traces; ++t) {
            seg2_trace trace = make_trace(per_file, number, t);
            trace.strings = trace_strings(per_file, number, t);
            file.traces.push_back(std::move(trace));
        }
        write_bytes(o.dir / (std::to_string(number) + ".dat"), build_seg2(file));
    }
    return 0;
}
