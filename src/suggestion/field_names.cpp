/*
 * Puts header values and what completion does to them into words. Stored values and output bytes
 * go through one formatter, which reads raw bits by width and form. The completion functions
 * compare a stored value's byte range with segy's lists of completed fields and describe the first
 * field that applies. No state is kept between calls.
 */
#include "suggestion/field_names.h"

#include <bit>
#include <cstdio>

#include "segy/byte_numbers.h"
#include "segy/finish_trace.h"
#include "segy/ibm_to_ieee.h"
#include "segy/positions.h"

namespace trimbora::suggestion {

using keywords::header_part;
using keywords::stored_value;
using keywords::value_form;

namespace {

using segy::completed_field;
using segy::completion;

// What completion does to each field of segy's lists, in the report's words.
const char* trace_completion_words(const completed_field& field) {
    // The field is known by its first byte alone; those without wording of their own fall to the
    // general phrases after the switch, where the IBM conversion is told apart.
    switch (field.first_byte) {
        case segy::byte::trace::field_record:
            return "0 is filled with the input file number";
        case segy::byte::trace::energy_source_point:
            return "replaced by the run's shot number (energy source point)";
        case segy::byte::trace::sample_count:
            return "replaced by the trace's own sample count";
        case segy::byte::trace::trace_identification:
            return "0 is filled with 1 (seismic data)";
        case segy::byte::trace::vertically_summed_traces:
            return "0 is filled with 1 (one trace summed)";
        case segy::byte::trace::source_group_distance:
            return "replaced by (group X - source X) / 100 (source to group distance)";
        case segy::byte::trace::coordinate_scalar:
            return "replaced by the coordinate scalar -100";
    }
    return field.how == completion::ibm_form ? "converted to its IBM form" : "set by completion";
}

const char* reel_completion_words(const completed_field& field) {
    switch (field.first_byte) {
        case segy::byte::reel::traces_per_record:
            return "replaced by the first file's trace count";
        case segy::byte::reel::sample_interval:
            return "replaced by the first trace's sample interval";
        case segy::byte::reel::samples_per_trace:
            return "replaced by the first trace's sample count";
        case segy::byte::reel::sample_format_code:
            return "replaced by the sample format code 1 (IBM float)";
    }
    return "set from the first trace";
}

// True when the two byte ranges share at least one byte. A 4-byte value at 115 ends at 118 and so
// meets a 2-byte field at 117; a 2-byte value at 115 ends at 116 and does not.
bool overlaps(const stored_value& stored, const completed_field& field) {
    const unsigned last = stored.first_byte + stored.byte_count - 1u;
    return stored.first_byte < field.first_byte + field.byte_count && last >= field.first_byte;
}

// Nine significant digits tell any two different floats apart, so 0.1 held as a float shows as
// 0.100000001.
std::string number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Width is tested before form: two bytes are read as a signed integer whatever the form, so bits
// 65535 give -1. With four bytes, 0x3F800000 gives 1 as a float32 and 1065353216 as an integer.
std::string in_form(value_form form, std::uint32_t bits, std::uint16_t byte_count) {
    if (byte_count == 2) return std::to_string(static_cast<std::int16_t>(bits));
    if (form == value_form::float32) return number(std::bit_cast<float>(bits));
    return std::to_string(static_cast<std::int32_t>(bits));
}

}  // namespace

std::string field_name(const stored_value& stored) {
    return field_name(stored.header, stored.first_byte, stored.byte_count);
}

std::string stored_text(const stored_value& stored, const std::string& card_text) {
    if (stored.form == value_form::text) return "\"" + card_text + "\"";
    // The cast to unsigned loses no sign, since in_form casts back to a signed type of the field's
    // width.
    return in_form(stored.form, static_cast<std::uint32_t>(stored.value), stored.byte_count);
}

std::string output_text(const stored_value& stored, std::uint32_t bits, bool ibm) {
    // Bits in IBM form must not be read as an IEEE float: 0x41100000 is 1 in IBM form but would
    // show as 9.
    if (ibm && stored.byte_count == 4) return number(segy::ibm_to_double(bits)) + " (IBM float)";
    return in_form(stored.form, bits, stored.byte_count);
}

// The first listed field that overlaps and applies gives the answer, so a value lying across two
// such fields is described by one of them only.
std::string trace_completion(const stored_value& stored, const segy::trace_header& strings_left) {
    if (stored.header != header_part::trace) return {};
    for (const completed_field& field : segy::completed_trace_fields) {
        if (!overlaps(stored, field)) continue;
        if (field.how == completion::default_for_zero) {
            const std::size_t word = segy::pos::word_at(field.first_byte);
            // The zero test reads the header after all its strings, not the stored value, because
            // a later string may have replaced what this one wrote.
            const bool zero = field.byte_count == 4 ? strings_left.int32(word) == 0
                                                    : strings_left.word(word) == 0;
            // A non-zero field is left as it is, but the search goes on: the value may also reach
            // into another completed field.
            if (!zero) continue;
        }
        return trace_completion_words(field);
    }
    return {};
}

std::string reel_completion(const stored_value& stored) {
    if (stored.header != header_part::reel) return {};
    for (const completed_field& field : segy::fixed_reel_fields)
        if (overlaps(stored, field)) return reel_completion_words(field);
    return {};
}

// Looks at place only, not at the value's form, and passes over fields completed in other ways, so
// it can be true even where trace_completion describes another field.
bool becomes_ibm(const stored_value& stored) {
    if (stored.header != header_part::trace) return false;
    for (const completed_field& field : segy::completed_trace_fields)
        if (field.how == completion::ibm_form && overlaps(stored, field)) return true;
    return false;
}

}  // namespace trimbora::suggestion
