#include "qc/line_reduction.h"

#include <algorithm>

namespace trimbora::qc {

namespace {

bool flagged_in(const record_result& record, const line_fault& fault) {
    return std::any_of(record.traces.begin(), record.traces.end(), [&](const trace_result& t) {
        return t.channel == fault.channel && t.flags.has(fault.flag);
    });
}

}  // namespace

line_result reduce_line(std::vector<record_result> records, const thresholds& limits) {
    line_result line;
    if (records.size() >= 2) {
        // Candidates from the first record; a fault must be there in every other one too.
        for (const trace_result& trace : records.front().traces)
            for (std::size_t f = 0; f < trace_flag_count; ++f) {
                const line_fault fault{trace.channel, static_cast<trace_flag>(f)};
                if (trace.flags.has(fault.flag) &&
                    std::all_of(records.begin() + 1, records.end(),
                                [&](const record_result& r) { return flagged_in(r, fault); }))
                    line.faults.push_back(fault);
            }
        std::sort(line.faults.begin(), line.faults.end(), [](line_fault a, line_fault b) {
            return a.channel != b.channel ? a.channel < b.channel : a.flag < b.flag;
        });
        line.faults.erase(std::unique(line.faults.begin(), line.faults.end()), line.faults.end());
        for (record_result& record : records) {
            for (trace_result& trace : record.traces)
                for (const line_fault& fault : line.faults)
                    if (fault.channel == trace.channel) trace.flags.clear(fault.flag);
            // A line fault is no reason to call each shot bad; a misfire stays the record's.
            record.bad = is_bad_record(record.traces, limits);
        }
    }
    line.records = std::move(records);
    return line;
}

}  // namespace trimbora::qc
