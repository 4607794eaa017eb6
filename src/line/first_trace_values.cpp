/*
 * Derives the interval and time basis that a first trace adds to its headers, preferring what the
 * header writers recorded over the written header bytes.
 */
#include "line/first_trace_values.h"

#include <cmath>

#include "platform/byte_order.h"
#include "segy/byte_numbers.h"

namespace trimbora::line {

namespace {

constexpr std::uint16_t utc_time_basis = 4;

}  // namespace

double asked_number(const findings::asked_value& asked) {
    if (!asked.exact) return asked.product;
    // digits and 10^k are both exact doubles in the intervals recorders write, so one division
    // or product rounds once.
    const auto digits = static_cast<double>(asked.digits);
    // Digits 125 with exponent -3 are divided by 1000, giving 0.125; dividing avoids multiplying
    // by an inexact 0.001.
    const double power = std::pow(10.0, std::abs(asked.exponent));
    return asked.exponent < 0 ? digits / power : digits * power;
}

standard_format::rev2_values first_trace_values(const findings::header_writers& writers,
                                                const segy::trace_header& written) {
    standard_format::rev2_values values;
    if (writers.by_code_1) {
        const double exact = asked_number(writers.asked);
        // Zero, negative, infinite and NaN results leave the interval at its default.
        if (std::isfinite(exact) && exact > 0) values.exact_interval = exact;
    }
    values.time_basis =
        writers.time_by_utc_keyword
            ? utc_time_basis
            : platform::load_le16(written.bytes.data() + segy::byte::trace::time_basis - 1);
    return values;
}

}  // namespace trimbora::line
