/*
 * Loads a whole SEG-Y file into memory, copying each trace's header, samples and byte order out of
 * the reader.
 */
#include "support/segy_file.h"

#include <algorithm>

namespace trimbora::testing {

segy_file read_segy_file(const std::filesystem::path& path) {
    segy::segy_reader reader;
    segy::open_segy(reader, path.string());
    segy_file file;
    file.order = reader.order;
    file.reel = reader.reel;
    segy::segy_trace trace;
    while (segy::next_trace(reader, trace)) {
        // The same `trace` object is passed to every next_trace call, so its contents are copied
        // before the next one.
        segy_file_trace& t = file.traces.emplace_back();
        t.order = trace.order;
        std::copy_n(trace.header, t.header.size(), t.header.begin());
        t.samples.assign(trace.samples, trace.samples + trace.count);
    }
    return file;
}

}  // namespace trimbora::testing
