/*
 * Turns in-memory records into the bytes of one SEG-Y file. The traces follow each other record by
 * record, and a record's boundary survives only in the record number each trace carries, so a
 * record without traces leaves nothing behind. Each trace is appended first, with its samples and
 * its 32-bit fields, and its 16-bit fields are then put at the place the append returned.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "picture/gather.h"
#include "segy/byte_numbers.h"
#include "segy/ibm_float.h"
#include "support/segy_builder.h"

namespace trimbora::testing {

// The SEG-Y file holding `records` as trimbora (IBM, little-endian) or trimbora-standard (either
// format, big-endian) would write it, every field the display reads stored at its byte number.
inline std::vector<unsigned char> segy_of_records(const std::vector<look::record>& records,
                                                  platform::byte_order order,
                                                  std::uint16_t format_code) {
    namespace byte = segy::byte;
    segy_builder b = start_segy(order, format_code, 0);
    for (const look::record& r : records)
        for (const look::trace& t : r.traces) {
            std::vector<std::uint32_t> words;
            for (float v : t.samples) {
                const auto bits = std::bit_cast<std::uint32_t>(v);
                // Samples travel as bit patterns, not as numbers: 1.0f is 0x3F800000 in IEEE and
                // stays so for every format code but IBM's, where the same value is 0x41100000.
                words.push_back(format_code == segy::ibm_format_code ? segy::ieee_to_ibm_bits(bits)
                                                                     : bits);
            }
            const auto u = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
            const std::size_t at = add_trace(b, words,
                                             {{byte::trace::field_record, u(t.record)},
                                              {byte::trace::channel, u(t.channel)},
                                              {byte::trace::energy_source_point, u(t.source_point)},
                                              {byte::trace::source_group_distance, u(t.offset)}});
            // Keeps the two's complement bits of a negative value: a delay of -100 ms is stored as
            // 0xFF9C.
            const auto w = [](std::int16_t v) { return static_cast<std::uint16_t>(v); };
            put16(b, at, byte::trace::trace_identification, w(t.identification));
            put16(b, at, byte::trace::delay, w(t.delay_ms));
            put16(b, at, byte::trace::sample_interval, t.interval_us);
            put16(b, at, byte::trace::year, w(t.year));
            put16(b, at, byte::trace::day_of_year, w(t.day));
            put16(b, at, byte::trace::hour, w(t.hour));
            put16(b, at, byte::trace::minute, w(t.minute));
            put16(b, at, byte::trace::second, w(t.second));
        }
    return b.bytes;
}

}  // namespace trimbora::testing
