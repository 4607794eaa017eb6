#include "line/first_trace_values.h"

#include <cmath>

#include "keywords/token_scanner.h"
#include "platform/byte_order.h"
#include "segy/byte_numbers.h"

namespace trimbora::line {

namespace {

constexpr std::uint16_t utc_time_basis = 4;

bool writes_time_of_day(const keywords::stored_value& stored) {
    using namespace segy::byte::trace;
    return stored.header == keywords::header_part::trace && stored.first_byte <= second + 1 &&
           stored.first_byte + stored.byte_count > hour;
}

std::string_view keyword_of(std::string_view text) {
    keywords::token_scanner scanner{text};
    std::string_view token;
    scanner.next(keywords::spaces, token);
    return token;
}

}  // namespace

void watch_time_file_begins(time_watch& watch) {
    watch.current = {};
}

void watch_time_file_start_kept(time_watch& watch) {
    watch.file_start = watch.current;
}

void watch_time_trace_begins(time_watch& watch) {
    watch.current = watch.file_start;
}

void watch_time_keyword(time_watch& watch, const keywords::keyword_event& event) {
    if (!event.row) return;
    for (std::size_t i = 0; i < event.effect->count; ++i) {
        if (!writes_time_of_day(event.effect->stored[i])) continue;
        watch.current.utc = keyword_of(event.text).ends_with("_UTC");
        return;
    }
}

double asked_number(const findings::asked_value& asked) {
    if (!asked.exact) return asked.product;
    // digits and 10^k are both exact doubles in the intervals recorders write, so one division
    // or product rounds once.
    const auto digits = static_cast<double>(asked.digits);
    const double power = std::pow(10.0, std::abs(asked.exponent));
    return asked.exponent < 0 ? digits / power : digits * power;
}

standard_format::rev2_values first_trace_values(const findings::interval_writer& interval,
                                                const time_watch& time,
                                                const segy::trace_header& written) {
    standard_format::rev2_values values;
    if (interval.by_code_1) {
        const double exact = asked_number(interval.asked);
        if (std::isfinite(exact) && exact > 0) values.exact_interval = exact;
    }
    values.time_basis =
        time.current.utc
            ? utc_time_basis
            : platform::load_le16(written.bytes.data() + segy::byte::trace::time_basis - 1);
    return values;
}

}  // namespace trimbora::line
