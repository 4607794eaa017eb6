/*
 * Puts header positions, stored values and the converter's later changes into words for the
 * reports. Two constant tables list the byte ranges that completion overwrites or fills in, and a
 * stored value is matched to them by overlapping bytes, not by an equal start. The trace table
 * also serves becomes_ibm, which refers to one of its rows by index. The other functions format a
 * value by its form and width, before or after the conversion to IBM floats.
 */
#include "strings/field_names.h"

#include <bit>
#include <cstdio>

#include "segy/byte_numbers.h"
#include "segy/ibm_to_ieee.h"
#include "segy/positions.h"

namespace trimbora::strings {

using keywords::header_part;
using keywords::stored_value;
using keywords::value_form;

namespace {

namespace trace_byte = segy::byte::trace;
namespace reel_byte = segy::byte::reel;

// A range of header bytes, both ends included and numbered from 1, with the words for what happens
// to it.
struct completed_field {
    unsigned first_byte;
    unsigned last_byte;
    bool only_when_zero;  // a default that completion fills in when the strings left 0
    const char* what;
};

// The last byte is inclusive: a field at byte 9 of 4 bytes covers 9-12.
constexpr completed_field field(std::size_t first_byte, std::size_t byte_count, bool only_when_zero,
                                const char* what) {
    return {static_cast<unsigned>(first_byte), static_cast<unsigned>(first_byte + byte_count - 1),
            only_when_zero, what};
}

// The trace fields finish_trace sets.
constexpr completed_field trace_fields[] = {
    field(trace_byte::field_record, 4, true, "0 is filled with the input file number"),
    field(trace_byte::energy_source_point, 4, false,
          "replaced by the run's shot number (energy source point)"),
    field(trace_byte::trace_identification, 2, true, "0 is filled with 1 (seismic data)"),
    field(trace_byte::vertically_summed_traces, 2, true, "0 is filled with 1 (one trace summed)"),
    field(trace_byte::source_group_distance, 4, false,
          "replaced by (group X - source X) / 100 (source to group distance)"),
    field(trace_byte::coordinate_scalar, 2, false, "replaced by the coordinate scalar -100"),
    // Both floats, the header float and the scale factor.
    field(trace_byte::header_float_1, 8, false, "converted to its IBM form"),
};
// Tied to the table's order: index 6 is the header_float_1 row, the seventh. A row put in before
// it needs a new index here, or becomes_ibm tests the wrong bytes.
constexpr const completed_field& ibm_fields = trace_fields[6];

// The reel fields set_reel_fixed_fields sets; each interval and count twice, reel and field.
constexpr completed_field reel_fields[] = {
    field(reel_byte::traces_per_record, 2, false, "replaced by the first file's trace count"),
    field(reel_byte::sample_interval, 4, false, "replaced by the first trace's sample interval"),
    field(reel_byte::samples_per_trace, 4, false, "replaced by the first trace's sample count"),
    field(reel_byte::sample_format_code, 2, false,
          "replaced by the sample format code 1 (IBM float)"),
};

// Two closed ranges meet when each starts no later than the other ends. A 4-byte value at 5 ends
// at 8, so it misses a field at 9-12, while one at 7 ends at 10 and meets it.
bool overlaps(const stored_value& stored, const completed_field& field) {
    const unsigned last = stored.first_byte + stored.byte_count - 1u;
    return stored.first_byte <= field.last_byte && last >= field.first_byte;
}

std::string number(double value) {
    char text[40];
    // Nine significant digits are enough to tell any two 32-bit floats apart.
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string in_form(value_form form, std::uint32_t bits, std::uint16_t byte_count) {
    // Width is tested before form, so two bytes are read as a signed integer whatever the form
    // says: 0xFFFF gives -1.
    if (byte_count == 2) return std::to_string(static_cast<std::int16_t>(bits));
    if (form == value_form::float32) return number(std::bit_cast<float>(bits));
    return std::to_string(static_cast<std::int32_t>(bits));
}

}  // namespace

std::string field_name(header_part header, unsigned first_byte, unsigned byte_count) {
    const unsigned last = first_byte + byte_count - 1;
    const std::string bytes = std::to_string(first_byte) + "-" + std::to_string(last);
    if (header == header_part::trace) return "trace " + bytes;
    // Cards are numbered by steps of 160 bytes: 80 bytes from 161 are card 2, "reel card 2 (bytes
    // 161-240)". An 80-byte range that starts elsewhere gets the plain form.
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
    // In the output a 4-byte value may already be an IBM float, whose bits mean another number
    // when read as IEEE, so it is decoded first. Two-byte values are never treated so.
    if (ibm && stored.byte_count == 4) return number(segy::ibm_to_double(bits)) + " (IBM float)";
    return in_form(stored.form, bits, stored.byte_count);
}

// Gives the words of the first row that applies, or an empty string when completion leaves the
// value alone. `strings_left` must be the header as the strings left it, before the defaults are
// filled in, or the zero tests would see the filled values.
std::string trace_completion(const stored_value& stored, const segy::trace_header& strings_left) {
    if (stored.header != header_part::trace) return {};
    for (const completed_field& field : trace_fields) {
        if (!overlaps(stored, field)) continue;
        if (field.only_when_zero) {
            const std::size_t word = segy::pos::word_at(field.first_byte);
            // Inclusive ends, so a difference of 3 is a 4-byte field; the other fill-in rows are 2
            // bytes wide.
            const bool zero = field.last_byte - field.first_byte == 3
                                  ? strings_left.int32(word) == 0
                                  : strings_left.word(word) == 0;
            // Goes on instead of returning, since a value that spans several fields may still meet
            // a later row.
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
    return stored.header == header_part::trace && overlaps(stored, ibm_fields);
}

}  // namespace trimbora::strings
