/*
 * Assembles SEG-Y images in memory as one growing byte vector that is written to disk whole. A
 * builder starts as a blank reel header, traces are appended at the current end, and multi-byte
 * fields are stored in the builder's own byte order. The stores write in place and never lengthen
 * the vector, so a record's bytes must exist before its fields are set. The revision 2 forms reuse
 * the plain ones, and their layout step must run before the first trace is appended, because it
 * adds its bytes at the end.
 */
#include "support/segy_builder.h"

#include <algorithm>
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
    // 0x1234 is stored as 34 12 in little-endian order and as 12 34 in big-endian.
    p[little ? 0 : 1] = static_cast<unsigned char>(value);
    p[little ? 1 : 0] = static_cast<unsigned char>(value >> 8);
}

void put32(segy_builder& b, std::size_t record, std::size_t byte, std::uint32_t value) {
    unsigned char* p = b.bytes.data() + record + byte - 1;
    // i counts from the least significant byte, so a big-endian file takes it at 3 - i: 0x01020304
    // becomes 01 02 03 04.
    for (std::size_t i = 0; i < 4; ++i)
        p[b.order == platform::byte_order::little ? i : 3 - i] =
            static_cast<unsigned char>(value >> (8 * i));
}

std::size_t add_trace(segy_builder& b, const std::vector<std::uint32_t>& samples,
                      const std::vector<std::pair<std::size_t, std::uint32_t>>& fields) {
    const std::size_t at = b.bytes.size();
    // The new bytes are zero, so a header field that nobody sets reads as 0.
    b.bytes.resize(at + segy::trace_header_bytes + segy::sample_bytes * samples.size());
    put16(b, at, segy::byte::trace::sample_count, static_cast<std::uint16_t>(samples.size()));
    // These come after the sample count, so an entry that covers its bytes replaces it; each entry
    // writes four bytes.
    for (const auto& [byte, value] : fields)
        put32(b, at, byte, value);
    for (std::size_t i = 0; i < samples.size(); ++i)
        put32(b, at + segy::trace_header_bytes, 4 * i + 1, samples[i]);
    return at;
}

namespace {

// The layout fields of a rev 2 reel header, and its extended text headers and gap after it.
void lay_out_rev2(segy_builder& b, std::uint16_t text_headers, std::uint32_t extra_headers,
                  std::uint64_t stated_first_trace) {
    b.bytes[3501 - 1] = 2;
    b.bytes[3502 - 1] = 1;
    put32(b, 0, 3297, 0x01020304);
    put16(b, 0, 3505, text_headers);
    put32(b, 0, 3507, extra_headers);
    const bool little = b.order == platform::byte_order::little;
    for (std::size_t i = 0; i < 8; ++i)
        b.bytes[3521 - 1 + (little ? i : 7 - i)] =
            static_cast<unsigned char>(stated_first_trace >> (8 * i));
    b.bytes.resize(b.bytes.size() + std::size_t{3200} * text_headers, 0x40);
    // Only an offset past the current end adds bytes: with two text headers the file is 10000
    // bytes long, and a stated 10240 adds 240. A smaller one changes the field alone.
    if (stated_first_trace > b.bytes.size()) b.bytes.resize(stated_first_trace, 0xEE);
}

}  // namespace

segy_builder start_rev2_segy(platform::byte_order order, std::uint16_t format_code,
                             std::uint16_t reel_samples, std::uint16_t text_headers,
                             std::uint32_t extra_headers, std::uint64_t stated_first_trace) {
    segy_builder b = start_segy(order, format_code, reel_samples);
    lay_out_rev2(b, text_headers, extra_headers, stated_first_trace);
    return b;
}

std::size_t add_rev2_trace(segy_builder& b, std::uint32_t extra_headers,
                           const std::vector<std::uint32_t>& samples,
                           const std::vector<std::pair<std::size_t, std::uint32_t>>& fields) {
    const std::size_t at = add_trace(b, samples, fields);
    const std::size_t extra = segy::trace_header_bytes * extra_headers;
    // The trace is still the last in the file, so the insertion moves only its samples and `at`
    // stays right.
    b.bytes.insert(b.bytes.begin() + static_cast<std::ptrdiff_t>(at + segy::trace_header_bytes),
                   extra, 0xFF);
    return at;
}

segy_builder with_rev2_layout(const segy_builder& rev1, std::uint16_t text_headers,
                              std::uint32_t extra_headers) {
    segy_builder b{rev1.order,
                   std::vector<unsigned char>(rev1.bytes.begin(), rev1.bytes.begin() + 3600)};
    lay_out_rev2(b, text_headers, extra_headers, 0);
    const bool little = rev1.order == platform::byte_order::little;
    // Each step relies on the trace's own sample count and on 4-byte samples with no gap between
    // traces: 100 samples advance `at` by 640 bytes.
    for (std::size_t at = segy::reel_header_bytes; at < rev1.bytes.size();) {
        const unsigned char* count_bytes =
            rev1.bytes.data() + at + segy::byte::trace::sample_count - 1;
        const std::size_t count =
            little ? count_bytes[0] | count_bytes[1] << 8 : count_bytes[0] << 8 | count_bytes[1];
        // Points into `rev1`, which stays unchanged, so growing `b` does not invalidate it.
        const auto record = rev1.bytes.begin() + static_cast<std::ptrdiff_t>(at);
        b.bytes.insert(b.bytes.end(), record, record + segy::trace_header_bytes);
        b.bytes.resize(b.bytes.size() + segy::trace_header_bytes * extra_headers, 0xFF);
        b.bytes.insert(b.bytes.end(), record + segy::trace_header_bytes,
                       record + static_cast<std::ptrdiff_t>(segy::trace_header_bytes + 4 * count));
        at += segy::trace_header_bytes + 4 * count;
    }
    return b;
}

void write_file(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this test covers both opening and
    // writing.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace trimbora::testing
