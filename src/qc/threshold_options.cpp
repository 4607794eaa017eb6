/*
 * Finds a threshold option by name, parses text into the field it points to and prints that field
 * back. An option's count pointer, where set, selects the whole-number path; otherwise the number
 * pointer is used.
 */
#include "qc/threshold_options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace trimbora::qc {

const threshold_option* find_threshold_option(std::string_view name) {
    for (const threshold_option& option : threshold_options)
        if (option.name == name) return &option;
    return nullptr;
}

bool set_threshold(thresholds& limits, const threshold_option& option, std::string_view value,
                   std::string& why) {
    const char* first = value.data();
    const char* last = value.data() + value.size();
    if (option.count) {
        int count = 0;
        const auto [end, error] = std::from_chars(first, last, count);
        // from_chars stops at the first character that does not fit, so "3x" is refused by end !=
        // last. A refused value leaves the limits as they were.
        if (error != std::errc() || end != last || count < 1) {
            why = std::string(option.name) + " needs a whole number from 1, not \"" +
                  std::string(value) + "\"";
            return false;
        }
        limits.*option.count = count;
        return true;
    }
    double number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    // from_chars also reads "inf" and "nan", and a NaN would pass the comparison with 0, hence
    // isfinite.
    if (value.empty() || error != std::errc() || end != last || !std::isfinite(number) ||
        number <= 0) {
        why = std::string(option.name) + " needs a positive number, not \"" + std::string(value) +
              "\"";
        return false;
    }
    limits.*option.number = number;
    return true;
}

std::string threshold_value(const thresholds& limits, const threshold_option& option) {
    if (option.count) return std::to_string(limits.*option.count);
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", limits.*option.number);
    return text;
}

}  // namespace trimbora::qc
