#include "look/read_records.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "segy/byte_numbers.h"
#include "segy/segy_reader.h"

namespace trimbora::look {
namespace {

// IBM values reach 16^63, far beyond a float: those become an infinity of their sign, which the
// display clips like any other large sample.
float as_float(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    if (std::fabs(value) > largest)
        return std::copysign(std::numeric_limits<float>::infinity(), value);
    return static_cast<float>(value);
}

}  // namespace

file_records read_records(const std::string& path, const std::vector<std::int32_t>& wanted) {
    namespace byte = segy::byte;
    segy::segy_reader reader;
    segy::open_segy(reader, path);
    file_records result;
    std::vector<trace> traces;
    segy::segy_trace in;
    while (segy::next_trace(reader, in)) {
        const std::int32_t number = segy::trace_int32(in, byte::trace::field_record);
        if (result.numbers.empty() || result.numbers.back() != number) {
            if (std::find(result.numbers.begin(), result.numbers.end(), number) ==
                result.numbers.end())
                result.numbers.push_back(number);
        }
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), number) == wanted.end())
            continue;
        trace t;
        t.record = number;
        t.channel = segy::trace_int32(in, byte::trace::channel);
        t.source_point = segy::trace_int32(in, byte::trace::energy_source_point);
        t.offset = segy::trace_int32(in, byte::trace::source_group_distance);
        t.identification = segy::trace_int16(in, byte::trace::trace_identification);
        t.delay_ms = segy::trace_int16(in, byte::trace::delay);
        t.interval_us = segy::trace_uint16(in, byte::trace::sample_interval);
        t.year = segy::trace_int16(in, byte::trace::year);
        t.day = segy::trace_int16(in, byte::trace::day_of_year);
        t.hour = segy::trace_int16(in, byte::trace::hour);
        t.minute = segy::trace_int16(in, byte::trace::minute);
        t.second = segy::trace_int16(in, byte::trace::second);
        t.samples.resize(in.count);
        for (std::size_t j = 0; j < in.count; ++j)
            t.samples[j] = as_float(segy::sample_value(in.samples[j], reader.format_code));
        traces.push_back(std::move(t));
    }
    result.records = group_by_record(std::move(traces));
    return result;
}

}  // namespace trimbora::look
