/*
 * Follows which row last wrote the sample interval and the time of day, and compares each written
 * trace with what was asked and with the first trace. The watch carries all state between calls,
 * so the calls must come in the walk's order: the state left by the file's strings is saved, and
 * every trace starts from that copy before its own strings change it. The first trace written, in
 * whichever file, sets the values later ones are compared with.
 */
#include "findings/conversion_findings.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "findings/first_value.h"
#include "segy/byte_numbers.h"
#include "segy/positions.h"

namespace trimbora::findings {

namespace {

constexpr unsigned interval_byte = segy::byte::trace::sample_interval;

// True on overlap, not only on an exact hit: four bytes from 115 cover 115-118 and count, two
// bytes from 115 end at 116 and do not.
bool writes_interval(const keywords::stored_value& stored) {
    return stored.header == keywords::header_part::trace &&
           stored.first_byte <= interval_byte + 1 &&
           stored.first_byte + stored.byte_count > interval_byte;
}

bool writes_time_of_day(const keywords::stored_value& stored) {
    using namespace segy::byte::trace;
    return stored.header == keywords::header_part::trace && stored.first_byte <= second + 1 &&
           stored.first_byte + stored.byte_count > hour;
}

// Keeps the list at one finding per kind, however many traces repeat it.
bool found_already(const conversion_watch& watch, conversion_kind kind) {
    return std::any_of(watch.found.begin(), watch.found.end(),
                       [&](const conversion_finding& f) { return f.kind == kind; });
}

}  // namespace

void watch_file_begins(conversion_watch& watch) {
    watch.current = {};
}

void watch_file_start_kept(conversion_watch& watch) {
    watch.file_start = watch.current;
}

void watch_trace_begins(conversion_watch& watch) {
    // Without this copy, a string in one trace would still count as the writer in the next.
    watch.current = watch.file_start;
}

void watch_keyword(conversion_watch& watch, const keywords::keyword_event& event) {
    if (!event.row) return;
    for (std::size_t i = 0; i < event.effect->count; ++i) {
        if (writes_time_of_day(event.effect->stored[i]))
            watch.current.time_by_utc_keyword = keyword_of_string(event.text).ends_with("_UTC");
        if (!writes_interval(event.effect->stored[i])) continue;
        // Another row that overlaps the interval clears by_code_1, so an older request is not held
        // against a word since overwritten.
        const bool code_1 = event.row->function_code == 1 &&
                            event.row->index == static_cast<int>(segy::pos::trace::sample_interval);
        watch.current.by_code_1 = code_1;
        if (!code_1) continue;
        const double factor = event.row->parameters[0];
        // Comparing the factors' bits lets a NaN match itself and keeps 0 and -0 apart, which ==
        // would not do.
        if (watch.asked_text.empty() || event.text != watch.asked_text ||
            std::bit_cast<std::uint64_t>(factor) !=
                std::bit_cast<std::uint64_t>(watch.asked_factor)) {
            watch.asked_again = ask(first_value(event.text), factor);
            watch.asked_text.assign(event.text);
            watch.asked_factor = factor;
        }
        watch.current.asked = watch.asked_again;
    }
}

void watch_trace_written(conversion_watch& watch, const std::string& file_name,
                         const segy::trace_header& written, std::uint32_t sample_count) {
    // The word is signed; the cast reads -25536 back as 40000, so long intervals compare
    // correctly.
    const auto interval =
        static_cast<std::uint16_t>(written.word(segy::pos::trace::sample_interval));
    if (!watch.first_written) {
        watch.first_written = true;
        watch.first_samples = sample_count;
        watch.first_interval = interval;
    }
    if (watch.current.by_code_1 && !holds_exactly(watch.current.asked, interval) &&
        !found_already(watch, conversion_kind::interval_not_held)) {
        conversion_finding finding;
        finding.kind = conversion_kind::interval_not_held;
        finding.file_name = file_name;
        finding.samples = sample_count;
        finding.interval = interval;
        finding.asked = watch.current.asked;
        watch.found.push_back(std::move(finding));
    }
    // The first trace cannot differ here, since its own values were stored just above.
    if ((sample_count != watch.first_samples || interval != watch.first_interval) &&
        !found_already(watch, conversion_kind::setting_differs)) {
        conversion_finding finding;
        finding.kind = conversion_kind::setting_differs;
        finding.file_name = file_name;
        finding.samples = sample_count;
        finding.interval = interval;
        finding.reel_samples = watch.first_samples;
        finding.reel_interval = watch.first_interval;
        watch.found.push_back(std::move(finding));
    }
}

}  // namespace trimbora::findings
