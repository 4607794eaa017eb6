/*
 * Measures records by QC one after the other, then judges them together as a line. check_records
 * loads a record's samples, has them measured through qc_input and frees them before the next, so
 * it holds one record's samples at a time. The line's faults and the bad and misfire verdicts come
 * from reduce_line, which needs all the measurements, so they are filled in last.
 */
#include "picture/record_checks.h"

#include <algorithm>

#include "picture/read_records.h"
#include "platform/interrupts.h"
#include "qc/threshold_options.h"

namespace trimbora::look {
namespace {

bool at_defaults(const qc::thresholds& limits) {
    const qc::thresholds defaults;
    return std::all_of(std::begin(qc::threshold_options), std::end(qc::threshold_options),
                       [&](const qc::threshold_option& option) {
                           // Each option sets one of two member pointers, and only that one may be
                           // followed. A threshold given with its default value counts as default.
                           return option.count ? limits.*option.count == defaults.*option.count
                                               : limits.*option.number == defaults.*option.number;
                       });
}

// SEG-Y's coordinate scalar: a positive one multiplies, a negative one divides, 0 is 1.
double scaled(std::int32_t value, std::int16_t scalar) {
    // A value of 250 becomes 2500 with scalar 10 and 25 with scalar -10.
    if (scalar > 0) return static_cast<double>(value) * scalar;
    if (scalar < 0) return static_cast<double>(value) / -static_cast<double>(scalar);
    return value;
}

}  // namespace

qc::record_input qc_input(const record& r) {
    qc::record_input input;
    input.traces.reserve(r.traces.size());
    for (const trace& t : r.traces) {
        qc::trace_input in;
        in.samples = t.samples;
        in.channel = t.channel;
        in.group_x = scaled(t.group_x, t.coordinate_scalar);
        in.trace_id = t.identification;
        // QC takes seconds: a delay of 100 ms becomes 0.1, an interval of 2000 microseconds 0.002.
        in.delay = t.delay_ms / 1000.0;
        in.sample_interval = t.interval_us * 1e-6;
        input.traces.push_back(in);
    }
    return input;
}

file_check check_records(segy::segy_reader& reader, std::vector<record>& records,
                         const qc::thresholds& limits, std::size_t limit) {
    file_check result;
    qc::workspace buffers;
    std::vector<qc::record_result> measured;
    const bool defaults = at_defaults(limits);
    for (record& r : records) {
        if (platform::pending_interrupt() != 0) return result;
        record_check check;
        check.default_thresholds = defaults;
        for (const trace& t : r.traces)
            check.samples += t.count;
        // The same limit goes to read_samples, so a record that passes here is read sample for
        // sample and never as an envelope.
        if (check.samples <= limit) {
            read_samples(reader, r, limit);
            // read_samples returns quietly on a signal, perhaps with traces still unread, so the
            // record must not be measured.
            if (platform::pending_interrupt() != 0) return result;
            check.measured = true;
            check.found = qc::measure_record(qc_input(r), limits, buffers);
            measured.push_back(check.found);
            // Only after measuring, as the input points into these samples.
            release_samples(r);
        }
        // Unmeasured records are added too, which keeps the checks in step with `records`.
        result.records.push_back(std::move(check));
    }
    qc::line_result line = qc::reduce_line(std::move(measured), limits);
    result.line_faults = std::move(line.faults);
    // The line's results cover measured records only, so they have an index of their own: if the
    // second of three records was too long, results 0 and 1 belong to the first and third.
    std::size_t next = 0;
    for (record_check& check : result.records) {
        if (!check.measured) continue;
        check.bad = line.records[next].bad;
        check.misfire = line.records[next].misfire;
        ++next;
    }
    return result;
}

}  // namespace trimbora::look
