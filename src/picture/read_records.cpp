/*
 * Reads a SEG-Y file in two steps, so that samples need to be in memory only for the record being
 * worked on. read_records walks the file once and keeps each wanted trace's header fields and its
 * place in the file; read_samples later goes back to those places and fills in the samples, whole
 * or thinned, and release_samples frees them. The reader given to read_samples must therefore be
 * open on the file that was indexed. A time limit shortens what is read through samples_until,
 * which serves both the size estimate and the reading.
 */
#include "picture/read_records.h"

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
    // Converting a double beyond float's range is undefined in C++, hence the test first. A NaN
    // fails the comparison and passes through as NaN.
    if (std::fabs(value) > largest)
        return std::copysign(std::numeric_limits<float>::infinity(), value);
    return static_cast<float>(value);
}

}  // namespace

// The reader ends with this call, so this form suits callers that need only the index; reading
// samples takes a reader of the caller's own.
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
    while (true) {
        try {
            if (!segy::next_trace(reader, in)) break;
        } catch (const segy::read_error& e) {
            // A file cut short keeps the whole traces before the cut; any other failure is
            // the whole file's.
            if (e.kind != segy::read_error_kind::header_cut_short &&
                e.kind != segy::read_error_kind::samples_cut_short)
                throw;
            result.cut = e;
            break;
        }
        const std::int32_t number = segy::trace_int32(in, byte::trace::field_record);
        // Comparing with the last number added spares the search while a record's traces follow
        // one another. A number that comes back later is not added again: 5, 5, 7, 5 gives 5, 7.
        if (result.numbers.empty() || result.numbers.back() != number) {
            if (std::find(result.numbers.begin(), result.numbers.end(), number) ==
                result.numbers.end())
                result.numbers.push_back(number);
        }
        // Set before the filter below, so that a cut is placed after the file's last whole trace
        // even when its record was not asked for.
        result.last_whole_trace = in.number;
        result.last_record = number;
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), number) == wanted.end())
            continue;
        trace t;
        t.record = number;
        t.channel = segy::trace_int32(in, byte::trace::channel);
        t.source_point = segy::trace_int32(in, byte::trace::energy_source_point);
        t.offset = segy::trace_int32(in, byte::trace::source_group_distance);
        t.identification = segy::trace_int16(in, byte::trace::trace_identification);
        t.coordinate_scalar = segy::trace_int16(in, byte::trace::coordinate_scalar);
        t.group_x = segy::trace_int32(in, byte::trace::group_x);
        t.delay_ms = segy::trace_int16(in, byte::trace::delay);
        // Read unsigned, unlike the delay above: intervals can go up to 65535 microseconds, while
        // a delay may be negative.
        t.interval_us = segy::trace_uint16(in, byte::trace::sample_interval);
        t.year = segy::trace_int16(in, byte::trace::year);
        t.day = segy::trace_int16(in, byte::trace::day_of_year);
        t.hour = segy::trace_int16(in, byte::trace::hour);
        t.minute = segy::trace_int16(in, byte::trace::minute);
        t.second = segy::trace_int16(in, byte::trace::second);
        t.count = in.count;
        // The offset and number are what read_samples hands to trace_at to find this trace again.
        t.file_offset = in.offset;
        t.file_number = in.number;
        traces.push_back(std::move(t));
    }
    result.records = group_by_record(std::move(traces));
    return result;
}

std::size_t samples_until(const trace& t, double until_ms) {
    // The negated comparison sends a NaN limit the same way as an infinite one: the whole trace. A
    // zero interval must leave here, as it divides below.
    if (t.interval_us == 0 || !(until_ms < std::numeric_limits<double>::infinity())) return t.count;
    // Every sample at or before the limit, and the one after it, so that the wiggle reaches it.
    const double last = std::floor((until_ms - t.delay_ms) * 1000.0 / t.interval_us);
    if (last < 0) return 0;
    // With no delay, an interval of 2000 microseconds and a limit of 5 ms, `last` is 2 and four
    // samples are kept, at 0, 2, 4 and 6 ms. Comparing as doubles before the cast keeps a huge
    // limit from overflowing the integer.
    return last + 2 >= t.count ? t.count : static_cast<std::size_t>(last) + 2;
}

double drawn_limit_ms(const record& r, double until_ms) {
    constexpr double none = std::numeric_limits<double>::infinity();
    if (!(until_ms < none)) return none;
    double first = none;
    for (const trace& t : r.traces) {
        // A trace without samples draws nothing, so neither its delay nor its interval counts.
        if (t.count == 0) continue;
        if (t.interval_us == 0) return none;
        first = std::min(first, static_cast<double>(t.delay_ms));
    }
    // When no trace has samples, `first` is still infinite and the answer is no limit.
    return first < until_ms ? until_ms : none;
}

void read_samples(segy::segy_reader& reader, record& r, std::size_t limit, double until_ms) {
    // The total decides the thinning for the whole record, so that its traces share one `k`. With
    // 10,000,000 samples and a limit of 4,194,304, `k` is 3: each run of 6 samples becomes 2
    // values.
    std::size_t total = 0;
    for (const trace& t : r.traces)
        total += samples_until(t, until_ms);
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
        // Bounded by the trace just read as well as by the time limit, since `value` indexes its
        // samples.
        const std::size_t count = std::min<std::size_t>(in.count, samples_until(t, until_ms));
        t.samples.clear();
        // sample_time multiplies a value's index by this: two values for 2k samples stand k
        // samples apart, which keeps the time scale right.
        t.thinned = static_cast<std::uint32_t>(k);
        if (k == 1) {
            t.samples.resize(count);
            for (std::size_t j = 0; j < count; ++j)
                t.samples[j] = value(j);
            continue;
        }
        // A short last run still gives two values, hence the one extra: 7 samples with k = 3 make
        // runs of 6 and 1, so 4 values.
        t.samples.reserve((count + k - 1) / k + 1);
        for (std::size_t start = 0; start < count; start += 2 * k) {
            const std::size_t end = std::min<std::size_t>(count, start + 2 * k);
            std::size_t low = start, high = start;
            for (std::size_t j = start; j < end; ++j) {
                // Strict comparisons keep the earliest of equal samples; a flat run leaves both at
                // its start and gives that value twice.
                if (value(j) < value(low)) low = j;
                if (value(j) > value(high)) high = j;
            }
            // The earlier of the two goes first, so the curve keeps its direction: 3, -5, 1, 8, 0,
            // 2 gives -5, then 8.
            t.samples.push_back(value(std::min(low, high)));
            t.samples.push_back(value(std::max(low, high)));
        }
    }
}

// Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
void release_samples(record& r) {
    for (trace& t : r.traces)
        std::vector<float>().swap(t.samples);
}

}  // namespace trimbora::look
