#include "support/segy_builder.h"

#include <fstream>
#include <stdexcept>

#include "segy/byte_numbers.h"

namespace trimbora::testing {

segy_builder start_segy(platform::byte_order order, std::uint16_t format_code,
                        std::uint16_t reel_samples) {
    segy_builder b{order, std::vector<unsigned char>(segy::reel_header_bytes, 0)};
    put16(b, 0, segy::byte::reel::sample_format_code, format_code);
    put16(b, 0, segy::byte::reel::samples_per_trace, reel_samples);
    return b;
}

// Assembled byte by byte, not through the layers' own stores, so that a fixture is the
// format's bytes whatever those stores do.
void put16(segy_builder& b, std::size_t record, std::size_t byte, std::uint16_t value) {
    unsigned char* p = b.bytes.data() + record + byte - 1;
    const bool little = b.order == platform::byte_order::little;
    p[little ? 0 : 1] = static_cast<unsigned char>(value);
    p[little ? 1 : 0] = static_cast<unsigned char>(value >> 8);
}

void put32(segy_builder& b, std::size_t record, std::size_t byte, std::uint32_t value) {
    unsigned char* p = b.bytes.data() + record + byte - 1;
    for (std::size_t i = 0; i < 4; ++i)
        p[b.order == platform::byte_order::little ? i : 3 - i] =
            static_cast<unsigned char>(value >> (8 * i));
}

std::size_t add_trace(segy_builder& b, const std::vector<std::uint32_t>& samples,
                      const std::vector<std::pair<std::size_t, std::uint32_t>>& fields) {
    const std::size_t at = b.bytes.size();
    b.bytes.resize(at + segy::trace_header_bytes + segy::sample_bytes * samples.size());
    put16(b, at, segy::byte::trace::sample_count, static_cast<std::uint16_t>(samples.size()));
    for (const auto& [byte, value] : fields)
        put32(b, at, byte, value);
    for (std::size_t i = 0; i < samples.size(); ++i)
        put32(b, at + segy::trace_header_bytes, 4 * i + 1, samples[i]);
    return at;
}

void write_file(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace trimbora::testing
