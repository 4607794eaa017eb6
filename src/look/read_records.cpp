/*
 * Reads a file in two passes. read_records walks all the traces and keeps the header fields of the
 * wanted ones, each with its offset and number in the file; read_samples later goes back to those
 * places and fills in one record's samples, thinned when the record exceeds the limit. Both passes
 * must use the same open reader, and release_samples empties a record again once it is drawn.
 */
#include "look/read_records.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/interrupts.h"
#include "segy/byte_numbers.h"
#include "segy/segy_reader.h"

namespace trimbora::look {
namespace {

// IBM values reach 16^63, far beyond a float: those become an infinity of their sign, which the
// display clips like any other large sample.
float as_float(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    // Converting a double outside the range of float is undefined, so such values are caught
    // before the cast.
    if (std::fabs(value) > largest)
        return std::copysign(std::numeric_limits<float>::infinity(), value);
    return static_cast<float>(value);
}

}  // namespace

// The reader ends with this call, so this form suits callers that want the index alone;
// read_samples needs a reader that is still open on the file.
file_records read_records(const std::string& path, const std::vector<std::int32_t>& wanted) {
    segy::segy_reader reader;
    return read_records(reader, path, wanted);
}

file_records read_records(segy::segy_reader& reader, const std::string& path,
                          const std::vector<std::int32_t>& wanted) {
    namespace byte = segy::byte;
    segy::open_segy(reader, path);
    file_records result;
    std::vector<trace> traces;
    segy::segy_trace in;
    while (segy::next_trace(reader, in)) {
        const std::int32_t number = segy::trace_int32(in, byte::trace::field_record);
        // Neighbouring traces mostly share a record, so the list is searched only when the number
        // changes. It takes in unwanted records too, since run_look checks the request against it
        // and names them when one is missing.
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
        t.count = in.count;
        t.file_offset = in.offset;
        t.file_number = in.number;
        traces.push_back(std::move(t));
    }
    result.records = group_by_record(std::move(traces));
    return result;
}

void read_samples(segy::segy_reader& reader, record& r, std::size_t limit) {
    std::size_t total = 0;
    for (const trace& t : r.traces)
        total += t.count;
    // Runs of 2k samples give 2 values each, so that the record keeps at most `limit`.
    const std::size_t k = total <= limit ? 1 : (total + limit - 1) / limit;
    segy::segy_trace in;
    for (trace& t : r.traces) {
        // A stopping signal ends the reading; the caller sees it pending.
        if (platform::pending_interrupt() != 0) return;
        segy::trace_at(reader, t.file_offset, t.file_number, in);
        const auto value = [&](std::size_t j) {
            return as_float(segy::sample_value(in.samples[j], reader.format_code));
        };
        t.samples.clear();
        t.thinned = static_cast<std::uint32_t>(k);
        if (k == 1) {
            t.samples.resize(in.count);
            for (std::size_t j = 0; j < in.count; ++j)
                t.samples[j] = value(j);
            continue;
        }
        // The extra one is for a short last run, which still gives two values: 7 samples with k =
        // 3 make two runs and 4 values, while 7 / 3 rounded up is 3.
        t.samples.reserve((in.count + k - 1) / k + 1);
        for (std::size_t start = 0; start < in.count; start += 2 * k) {
            const std::size_t end = std::min<std::size_t>(in.count, start + 2 * k);
            // Positions are kept, not values, because the order of the two extremes matters below.
            // A run of equal samples leaves both at `start` and gives that value twice.
            std::size_t low = start, high = start;
            for (std::size_t j = start; j < end; ++j) {
                if (value(j) < value(low)) low = j;
                if (value(j) > value(high)) high = j;
            }
            // The earlier extreme goes first, so the wiggle swings the way the samples did: 0, 5,
            // -3 gives 5, then -3.
            t.samples.push_back(value(std::min(low, high)));
            t.samples.push_back(value(std::max(low, high)));
        }
    }
}

void release_samples(record& r) {
    // clear() would keep the capacity; swapping with an empty vector gives the memory back. The
    // header fields stay.
    for (trace& t : r.traces)
        std::vector<float>().swap(t.samples);
}

}  // namespace trimbora::look
