#include "words/warning_text.h"

#include <cmath>
#include <cstdio>

namespace trimbora::words {

namespace {

// A fraction of a microsecond, or a whole number no 16-bit word holds.
const char* why_not_held(const findings::asked_value& asked) {
    const bool fraction =
        asked.exact ? asked.exponent < 0 : asked.product != std::floor(asked.product);
    return fraction ? "trace bytes 117-118 hold whole microseconds"
                    : "trace bytes 117-118 hold 0 to 65535 us";
}

}  // namespace

std::string decimal_text(const findings::asked_value& asked) {
    if (!asked.exact) {
        char text[32];
        std::snprintf(text, sizeof text, "%.10g", asked.product);
        return text;
    }
    const bool negative = asked.digits < 0;
    std::string digits = std::to_string(negative ? -asked.digits : asked.digits);
    if (asked.exponent >= 0) {
        if (asked.digits != 0) digits.append(static_cast<std::size_t>(asked.exponent), '0');
    } else {
        const auto after_point = static_cast<std::size_t>(-asked.exponent);
        if (digits.size() <= after_point) digits.insert(0, after_point - digits.size() + 1, '0');
        digits.insert(digits.size() - after_point, 1, '.');
    }
    return negative ? "-" + digits : digits;
}

std::string warning_line(const findings::conversion_finding& finding) {
    std::string line = "Warning: " + finding.file_name + ": ";
    switch (finding.kind) {
        case findings::conversion_kind::interval_not_held:
            return line + "sample interval " + decimal_text(finding.asked) + " us stored as " +
                   std::to_string(finding.interval) + " us (" + why_not_held(finding.asked) + ")";
        case findings::conversion_kind::setting_differs:
            return line + std::to_string(finding.samples) +
                   (finding.samples == 1 ? " sample at " : " samples at ") +
                   std::to_string(finding.interval) + " us, but the reel header says " +
                   std::to_string(finding.reel_samples) + " at " +
                   std::to_string(finding.reel_interval) +
                   " us (the first trace written): convert such files separately";
    }
    return line;
}

}  // namespace trimbora::words
