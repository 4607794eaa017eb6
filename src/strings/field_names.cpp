#include "strings/field_names.h"

#include <bit>
#include <cmath>
#include <cstdio>

#include "segy/positions.h"

namespace trimbora::strings {

using keywords::header_part;
using keywords::stored_value;
using keywords::value_form;

namespace {

struct completed_field {
    unsigned first_byte;
    unsigned last_byte;
    bool only_when_zero;  // a default that completion fills in when the strings left 0
    const char* what;
};

// The trace fields finish_trace sets, by their byte numbers.
constexpr completed_field trace_fields[] = {
    {9, 12, true, "0 is filled with the input file number"},
    {17, 20, false, "replaced by the run's shot number (energy source point)"},
    {29, 30, true, "0 is filled with 1 (seismic data)"},
    {31, 32, true, "0 is filled with 1 (one trace summed)"},
    {37, 40, false, "replaced by (group X - source X) / 100 (source to group distance)"},
    {71, 72, false, "replaced by the coordinate scalar -100"},
    {233, 240, false, "converted to its IBM form"},
};

constexpr completed_field reel_fields[] = {
    {3213, 3214, false, "replaced by the first file's trace count"},
    {3217, 3220, false, "replaced by the first trace's sample interval"},
    {3221, 3224, false, "replaced by the first trace's sample count"},
    {3225, 3226, false, "replaced by the sample format code 1 (IBM float)"},
};

bool overlaps(const stored_value& stored, const completed_field& field) {
    const unsigned last = stored.first_byte + stored.byte_count - 1u;
    return stored.first_byte <= field.last_byte && last >= field.first_byte;
}

std::string number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string in_form(value_form form, std::uint32_t bits, std::uint16_t byte_count) {
    if (byte_count == 2) return std::to_string(static_cast<std::int16_t>(bits));
    if (form == value_form::float32) return number(std::bit_cast<float>(bits));
    return std::to_string(static_cast<std::int32_t>(bits));
}

}  // namespace

std::string field_name(header_part header, unsigned first_byte, unsigned byte_count) {
    const unsigned last = first_byte + byte_count - 1;
    const std::string bytes = std::to_string(first_byte) + "-" + std::to_string(last);
    if (header == header_part::trace) return "trace " + bytes;
    if (byte_count == 80 && (first_byte - 1) % 160 == 0)
        return "reel card " + std::to_string((first_byte - 1) / 160 + 1) + " (bytes " + bytes + ")";
    return "reel " + bytes;
}

std::string field_name(const stored_value& stored) {
    return field_name(stored.header, stored.first_byte, stored.byte_count);
}

std::string stored_text(const stored_value& stored, const std::string& card_text) {
    if (stored.form == value_form::text) return "\"" + card_text + "\"";
    return in_form(stored.form, static_cast<std::uint32_t>(stored.value), stored.byte_count);
}

std::string output_text(const stored_value& stored, std::uint32_t bits, bool ibm) {
    if (ibm && stored.byte_count == 4) return number(ibm_value(bits)) + " (IBM float)";
    return in_form(stored.form, bits, stored.byte_count);
}

std::string trace_completion(const stored_value& stored, const segy::trace_header& strings_left) {
    if (stored.header != header_part::trace) return {};
    for (const completed_field& field : trace_fields) {
        if (!overlaps(stored, field)) continue;
        if (field.only_when_zero) {
            const std::size_t word = segy::pos::word_at(field.first_byte);
            const bool zero = field.last_byte - field.first_byte == 3
                                  ? strings_left.int32(word) == 0
                                  : strings_left.word(word) == 0;
            if (!zero) continue;
        }
        return field.what;
    }
    return {};
}

std::string reel_completion(const stored_value& stored) {
    if (stored.header != header_part::reel) return {};
    for (const completed_field& field : reel_fields)
        if (overlaps(stored, field)) return field.what;
    return {};
}

bool becomes_ibm(const stored_value& stored) {
    return stored.header == header_part::trace && overlaps(stored, trace_fields[6]);
}

double ibm_value(std::uint32_t bits) {
    const double sign = (bits & 0x80000000u) ? -1.0 : 1.0;
    const int exponent = static_cast<int>((bits >> 24) & 0x7F) - 64;
    const double fraction = static_cast<double>(bits & 0x00FFFFFFu) / 16777216.0;
    return sign * fraction * std::pow(16.0, exponent);
}

}  // namespace trimbora::strings
