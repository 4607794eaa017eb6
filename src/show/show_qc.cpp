/*
 * Reads a SEG-Y file once, front to back, and prints a QC report on its records. show_qc takes
 * traces from the reader and gather copies each into a record_gather, since a trace is valid only
 * until the reader's next call. When the field record number or shot changes, measure turns the
 * gathered traces into one label, one set of facts and one result in file_qc. say_report runs
 * last, because it reduces the results of the whole file together.
 */
#include "show/show_qc.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "qc/line_checks.h"
#include "qc/line_reduction.h"
#include "qc/record_measures.h"
#include "segy/byte_numbers.h"
#include "segy/ibm_to_ieee.h"
#include "segy/segy_reader.h"
#include "show/read_status.h"
#include "show/show_segy.h"
#include "words/qc_lines.h"

namespace trimbora::show {

namespace {

using platform::byte_order;

// One trace of the record being gathered.
struct gathered_trace {
    std::vector<float> counts;
    std::int32_t channel = 0;
    double group_x = 0;
    int trace_id = 0;
    double delay = 0;
    double sample_interval = 0;
};

struct record_gather {
    std::vector<gathered_trace> traces;  // kept from record to record
    // Entries of `traces` in use. Those past it are left over from a longer record and must not be
    // read.
    std::size_t count = 0;
    std::uint64_t first_trace = 0;  // its number in the file
    std::int32_t shot = 0;          // its first trace's bytes 17-20
    qc::record_facts facts;
};

// What multiplied the counts in trimbora's own file (its little-endian layout): the
// DESCALING_FACTOR it keeps in trace bytes 237-240 as an IBM float, over the stack count of
// 31-32. A standard file keeps no factor there: its samples are taken as they are.
double scaling_of(const segy::segy_trace& t) {
    using namespace segy::byte::trace;
    if (t.order != byte_order::little) return 1;
    const double factor = segy::ibm_to_double(segy::trace_uint32(t, scale_factor));
    const int stack = segy::trace_int16(t, vertically_summed_traces);
    // gather divides by this value, so a zero or non-finite factor would spoil every sample of the
    // trace.
    if (!std::isfinite(factor) || factor == 0) return 1;
    // A factor of 0.5 with a stack of 4 gives 0.125, so gather turns a stored sample of 1 into a
    // count of 8.
    return stack > 1 ? factor / stack : factor;
}

// Trace bytes 81-84 under the coordinate scalar of 71-72.
double group_x_of(const segy::segy_trace& t) {
    using namespace segy::byte::trace;
    const double x = segy::trace_int32(t, group_x);
    const int scalar = segy::trace_int16(t, coordinate_scalar);
    // A positive scalar multiplies and a negative one divides: 12345 becomes 123450 under 10 and
    // 1234.5 under -10. Zero leaves the coordinate as it is.
    if (scalar > 0) return x * scalar;
    if (scalar < 0) return x / -scalar;
    return x;
}

void gather(record_gather& g, const segy::segy_trace& t, const segy::segy_reader& reader,
            double exact_interval_us) {
    using namespace segy::byte::trace;
    // Only ever grows, so the sample vectors of earlier records are used again.
    if (g.traces.size() < g.count + 1) g.traces.resize(g.count + 1);
    gathered_trace& out = g.traces[g.count];
    const double scaling = scaling_of(t);
    out.counts.resize(t.count);
    for (std::size_t i = 0; i < t.count; ++i)
        out.counts[i] =
            static_cast<float>(segy::sample_value(t.samples[i], reader.format_code) / scaling);
    out.channel = segy::trace_int32(t, channel);
    out.group_x = group_x_of(t);
    out.trace_id = segy::trace_int16(t, trace_identification);
    out.delay = segy::trace_int16(t, delay) / 1000.0;
    // The file's exact interval, when it has one, replaces the trace's whole microseconds; 2000 us
    // is stored as 0.002 s.
    const double interval_us =
        exact_interval_us > 0 ? exact_interval_us : segy::trace_uint16(t, sample_interval);
    out.sample_interval = interval_us / 1e6;
    // The record's facts come from its first trace alone; a later trace with another sample count
    // or delay leaves them as they are.
    if (g.count == 0) {
        g.first_trace = t.number;
        g.shot = segy::trace_int32(t, energy_source_point);
        g.facts.field_record = segy::trace_int32(t, field_record);
        g.facts.sample_count = t.count;
        g.facts.sample_interval = segy::trace_uint16(t, sample_interval);
        g.facts.delay = segy::trace_int16(t, delay);
        g.facts.time = qc::acquisition_time(
            segy::trace_int16(t, year), segy::trace_int16(t, day_of_year),
            segy::trace_int16(t, hour), segy::trace_int16(t, minute), segy::trace_int16(t, second));
    }
    ++g.count;
}

// The records measured so far.
struct file_qc {
    const qc::thresholds& limits;
    qc::workspace buffers;
    std::vector<std::string> labels;  // "traces 1-24"
    // Labels, facts and results grow together in measure, so one index means the same record in
    // all three.
    std::vector<qc::record_facts> facts;
    std::vector<qc::record_result> results;
};

void measure(file_qc& qc, record_gather& g) {
    if (g.count == 0) return;
    qc::record_input record;
    for (std::size_t i = 0; i < g.count; ++i) {
        const gathered_trace& t = g.traces[i];
        record.traces.push_back({.samples = t.counts,
                                 .channel = t.channel,
                                 .group_x = t.group_x,
                                 .trace_id = t.trace_id,
                                 .trace_type = {},
                                 .receiver_spacing = 0,
                                 .delay = t.delay,
                                 .sample_interval = t.sample_interval});
    }
    g.facts.traces = g.count;
    // From first trace 25 and a count of 24 this is 48, labelled "traces 25-48". The early return
    // on an empty gather keeps the subtraction from going below the first trace.
    const std::uint64_t last = g.first_trace + g.count - 1;
    qc.labels.push_back(last == g.first_trace ? "trace " + std::to_string(g.first_trace)
                                              : "traces " + std::to_string(g.first_trace) + "-" +
                                                    std::to_string(last));
    qc.facts.push_back(g.facts);
    qc.results.push_back(qc::measure_record(record, qc.limits, qc.buffers));
    g.count = 0;
    g.facts = {};
}

void say_report(std::FILE* out, const file_qc& qc) {
    const qc::line_result line = qc::reduce_line(qc.results, qc.limits);
    const std::vector<qc::line_check> checks = qc::check_line(qc.facts);
    for (const std::string& text :
         words::qc_report_lines(qc.limits, qc.labels, qc.facts, line, checks))
        std::fprintf(out, "%s\n", text.c_str());
}

}  // namespace

int show_qc(std::FILE* out, std::FILE* err, const std::string& path, const qc::thresholds& limits) {
    segy::segy_reader reader;
    file_qc qc{limits, {}, {}, {}, {}};
    record_gather g;
    std::optional<segy::read_error> cut;
    try {
        segy::open_segy(reader, path);
        const double exact =
            reader.major_revision >= 2
                ? segy::reel_double(reader, segy::byte::reel::exact_sample_interval)
                : 0;
        // A NaN, infinite, zero or negative interval becomes 0, which makes gather use each
        // trace's own.
        const double exact_us = std::isfinite(exact) && exact > 0 ? exact : 0;
        segy::segy_trace trace;
        while (segy::next_trace(reader, trace)) {
            // A record is the traces of one field record number; trimbora's shot counter parts
            // two files that gave the same one.
            using namespace segy::byte::trace;
            // The finished record is measured before this trace is gathered, so the trace opens
            // the next one. Only neighbours are compared: field records 101, 102, 101 make three
            // records.
            if (g.count > 0 && (segy::trace_int32(trace, field_record) != g.facts.field_record ||
                                segy::trace_int32(trace, energy_source_point) != g.shot))
                measure(qc, g);
            gather(g, trace, reader, exact_us);
        }
    } catch (const segy::read_error& e) {
        // Returns without a report, dropping the records already measured.
        if (!shown_up_to_error(e)) return say_read_error(out, err, e, path);
        cut = e;
    }
    // No later trace closes the last record, so it is measured here; after a cut it holds just the
    // whole traces read before it.
    measure(qc, g);
    say_report(out, qc);
    if (cut) return say_read_error(out, err, *cut, path);
    return 0;
}

}  // namespace trimbora::show
