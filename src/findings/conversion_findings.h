#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "findings/asked_value.h"
#include "keywords/keyword_effect.h"
#include "segy/header_record.h"

// What a conversion writes wrong without failing, found from the walk's events by the converter
// and by trimbora-strings alike, so that the two never disagree: a few comparisons per trace and
// per string stored, nothing per sample. It also follows which string last wrote the time of day,
// whose keyword a rev 2.1 copy takes its time basis from.
namespace trimbora::findings {

enum class conversion_kind : std::uint8_t {
    interval_not_held,  // trace 117-118 is not what the code-1 row that last wrote them asked for
    setting_differs,    // a trace's sample count or interval is not the first trace's
};

// The first trace of its kind, in the file named.
struct conversion_finding {
    conversion_kind kind = conversion_kind::interval_not_held;
    std::string file_name;
    std::uint32_t samples = 0;        // the trace's
    std::uint16_t interval = 0;       // its trace 117-118, read unsigned
    asked_value asked;                // interval_not_held: what the row asked for
    std::uint32_t reel_samples = 0;   // setting_differs: the first trace written's, which the
    std::uint16_t reel_interval = 0;  // reel header holds
};

// The strings that last wrote two parts of the trace header: the code-1 row at 117-118, if one
// did, and the time of day at 161-166.
struct header_writers {
    bool by_code_1 = false;
    asked_value asked;
    bool time_by_utc_keyword = false;  // the time's string has a keyword ending in "_UTC"
};

struct conversion_watch {
    header_writers file_start;  // as the file's strings left it
    header_writers current;     // in the trace being filled
    bool first_written = false;
    std::uint32_t first_samples = 0;
    std::uint16_t first_interval = 0;
    std::vector<conversion_finding> found;  // at most one of each kind, in the order first met
    // The last string a code-1 row asked the interval from, its factor and what it asked: a
    // survey gives every trace the same interval string, which is then not read again.
    std::string asked_text;
    double asked_factor = 0;
    asked_value asked_again;
};

// The walk's steps that touch the trace header: cleared for a file, kept as the file's start,
// back to that start for each trace, a row carried out, the trace written.
void watch_file_begins(conversion_watch& watch);
void watch_file_start_kept(conversion_watch& watch);
void watch_trace_begins(conversion_watch& watch);
void watch_keyword(conversion_watch& watch, const keywords::keyword_event& event);
void watch_trace_written(conversion_watch& watch, const std::string& file_name,
                         const segy::trace_header& written, std::uint32_t sample_count);

}  // namespace trimbora::findings
