/*
 * Sorts traces into records and tells dead traces from live ones.
 */
#include "picture/gather.h"

#include <algorithm>
#include <map>

namespace trimbora::look {

bool is_dead(const trace& t) {
    return t.identification == 2 ||
           std::all_of(t.samples.begin(), t.samples.end(), [](float v) { return v == 0; });
}

std::vector<record> group_by_record(std::vector<trace> traces) {
    std::vector<record> records;
    std::map<std::int32_t, std::size_t> index;
    for (trace& t : traces) {
        // The map holds positions in `records`, so a record's traces are joined even when other
        // records' traces lie between them.
        const auto [at, added] = index.try_emplace(t.record, records.size());
        if (added) records.push_back({t.record, {}});
        records[at->second].traces.push_back(std::move(t));
    }
    return records;
}

}  // namespace trimbora::look
