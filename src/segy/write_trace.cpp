#include "segy/write_trace.h"

#include <bit>
#include <vector>

#include "run/messages.h"
#include "segy/positions.h"

namespace trimbora::segy {

namespace {

// Samples go out least significant byte first whatever the host.
bool write_samples(output_file& out, const std::uint32_t* samples, std::uint32_t count) {
    if constexpr (std::endian::native == std::endian::little) {
        return write_record(out, samples, std::size_t{count} * 4);
    } else {
        std::vector<unsigned char> bytes(std::size_t{count} * 4);
        for (std::uint32_t i = 0; i < count; ++i)
            for (int b = 0; b < 4; ++b)
                bytes[4 * i + b] = static_cast<unsigned char>(samples[i] >> (8 * b));
        return write_record(out, bytes.data(), bytes.size());
    }
}

}  // namespace

void set_reel_fixed_fields(reel_header& reel, const trace_header& trace, std::int16_t trace_count,
                           std::uint32_t sample_count) {
    const std::int16_t interval = trace.word(pos::sample_interval);
    const auto samples = static_cast<std::int16_t>(static_cast<std::uint16_t>(sample_count));
    reel.set_word(pos::traces_per_record, trace_count);
    reel.set_word(pos::reel_sample_interval, interval);
    reel.set_word(pos::field_sample_interval, interval);
    reel.set_word(pos::reel_samples_per_trace, samples);
    reel.set_word(pos::field_samples_per_trace, samples);
    reel.set_word(pos::sample_format_code, 1);  // 32-bit IBM floating point
}

void write_trace(output_file& out, headers& headers, bool& reel_pending, std::int16_t trace_count,
                 const std::uint32_t* samples, std::uint32_t sample_count, std::FILE* console) {
    if (reel_pending) {
        reel_pending = false;
        set_reel_fixed_fields(headers.reel, headers.trace, trace_count, sample_count);
        // Handed to the file at once, so an output that takes nothing is reported at its first
        // record rather than when the run closes it.
        if (!write_record(out, headers.reel.bytes.data(), headers.reel.bytes.size()) ||
            !flush_output(out))
            run::fail_header_write(console);
    }
    if (!write_record(out, headers.trace.bytes.data(), headers.trace.bytes.size()))
        run::fail_header_write(console);
    if (!write_samples(out, samples, sample_count)) run::fail_trace_write(console);
}

}  // namespace trimbora::segy
