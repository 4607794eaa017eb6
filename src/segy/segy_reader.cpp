#include "segy/segy_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "segy/byte_numbers.h"
#include "segy/ibm_to_ieee.h"

namespace trimbora::segy {

segy_reader::~segy_reader() {
    if (stream) std::fclose(stream);
}

std::uint16_t uint16_at(const unsigned char* record, std::size_t byte, byte_order order) {
    const unsigned char* p = record + byte - 1;
    return order == byte_order::little ? static_cast<std::uint16_t>(p[0] | p[1] << 8)
                                       : static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

std::uint32_t uint32_at(const unsigned char* record, std::size_t byte, byte_order order) {
    const unsigned char* p = record + byte - 1;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t k = order == byte_order::little ? 3 - i : i;
        value = value << 8 | p[k];
    }
    return value;
}

double sample_value(std::uint32_t word, std::uint16_t format_code) {
    if (format_code == ieee_format_code) return std::bit_cast<float>(word);
    return ibm_to_double(word);
}

namespace {

// Reads until `wanted` bytes or the end of the file; the count read.
std::size_t read_fully(std::FILE* stream, unsigned char* destination, std::size_t wanted) {
    std::size_t got = 0;
    while (got < wanted) {
        const std::size_t n = std::fread(destination + got, 1, wanted - got, stream);
        if (n == 0) break;
        got += n;
    }
    return got;
}

// Makes the `count` bytes from the next trace's offset available in the buffer, the trace's first
// byte then at the buffer's start when it had to be refilled. Trace offsets are 3600 plus whole
// 4-byte words, so samples in the buffer always begin on a word.
unsigned char* ensure(segy_reader& r, std::size_t count) {
    auto* bytes = reinterpret_cast<unsigned char*>(r.buffer.get());
    const auto at = static_cast<std::size_t>(r.next_offset - r.buffer_offset);
    if (r.filled - at >= count) return bytes + at;
    std::memmove(bytes, bytes + at, r.filled - at);
    r.filled -= at;
    r.buffer_offset = r.next_offset;
    const std::uint64_t left_in_file = r.size - (r.buffer_offset + r.filled);
    const auto wanted = static_cast<std::size_t>(
        std::min<std::uint64_t>(reader_buffer_bytes - r.filled, left_in_file));
    const std::size_t got = read_fully(r.stream, bytes + r.filled, wanted);
    r.filled += got;
    if (r.filled < count)
        throw read_error{read_error_kind::read_failed, r.traces + 1, r.next_offset, r.size, 0};
    return bytes;
}

void swap_words(std::uint32_t* words, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        words[i] = __builtin_bswap32(words[i]);
}

}  // namespace

void open_segy(segy_reader& r, const std::string& path) {
    if (r.stream) std::fclose(r.stream);
    r.stream = nullptr;
    r.traces = 0;
    r.filled = 0;
    r.name = path;
    r.stream = std::fopen(path.c_str(), "rb");
    struct stat status {};
    if (!r.stream || fstat(fileno(r.stream), &status) != 0)
        throw read_error{read_error_kind::cannot_open, 0, 0, 0, 0};
    // The reads are of megabytes: the stream's own buffer would only add a copy.
    std::setvbuf(r.stream, nullptr, _IONBF, 0);
    r.size = static_cast<std::uint64_t>(status.st_size);
    if (r.size < reel_header_bytes) throw read_error{read_error_kind::too_short, 0, 0, r.size, 0};
    if (read_fully(r.stream, r.reel.data(), reel_header_bytes) != reel_header_bytes)
        throw read_error{read_error_kind::read_failed, 0, 0, r.size, 0};

    const std::uint16_t little =
        uint16_at(r.reel.data(), byte::sample_format_code, byte_order::little);
    const std::uint16_t big = uint16_at(r.reel.data(), byte::sample_format_code, byte_order::big);
    if (little == ibm_format_code || little == ieee_format_code) {
        r.order = byte_order::little;
        r.format_code = little;
    } else if (big == ibm_format_code || big == ieee_format_code) {
        r.order = byte_order::big;
        r.format_code = big;
    } else {
        throw read_error{read_error_kind::unknown_format, 0, 0, r.size, big};
    }
    r.buffer = std::make_unique<std::uint32_t[]>(reader_buffer_bytes / 4);
    r.buffer_offset = reel_header_bytes;
    r.next_offset = reel_header_bytes;
}

bool next_trace(segy_reader& r, segy_trace& t) {
    if (r.next_offset == r.size) return false;
    const std::uint64_t number = r.traces + 1;
    const std::uint64_t left = r.size - r.next_offset;
    if (left < trace_header_bytes)
        throw read_error{read_error_kind::header_cut_short, number, r.next_offset, r.size, 0};
    const unsigned char* header = ensure(r, trace_header_bytes);
    const std::uint16_t count = uint16_at(header, byte::sample_count, r.order);
    const std::size_t record = trace_header_bytes + sample_bytes * count;
    if (left < record)
        throw read_error{read_error_kind::samples_cut_short, number, r.next_offset, r.size, count};
    unsigned char* start = ensure(r, record);

    t.number = number;
    t.offset = r.next_offset;
    t.order = r.order;
    t.header = start;
    t.count = count;
    t.samples =
        r.buffer.get() +
        (static_cast<std::size_t>(start - reinterpret_cast<unsigned char*>(r.buffer.get())) +
         trace_header_bytes) /
            4;
    if (r.order != host_order) swap_words(t.samples, count);
    r.next_offset += record;
    r.traces = number;
    return true;
}

}  // namespace trimbora::segy
