#include "segy/segy_reader.h"

#include <algorithm>
#include <cerrno>

#include "platform/file_window.h"
#include "platform/files.h"

#include "segy/byte_numbers.h"
#include "segy/ibm_to_ieee.h"

namespace trimbora::segy {

namespace {

void unmap(segy_reader& r) {
    platform::close_window(r.window, r.window_length);
    r.window = nullptr;
    r.window_length = 0;
}

// The `count` bytes from the next trace's offset, mapping the window anew over them when they
// leave the current one. Windows begin on a page and trace offsets are 3600 plus whole 4-byte
// words, so samples always begin on a word.
unsigned char* ensure(segy_reader& r, std::size_t count) {
    if (r.window && r.next_offset + count <= r.window_offset + r.window_length)
        return r.window + (r.next_offset - r.window_offset);
    unmap(r);
    const auto page = static_cast<std::uint64_t>(platform::window_granularity());
    const std::uint64_t start = r.next_offset / page * page;
    const std::uint64_t wanted =
        std::max<std::uint64_t>(r.window_bytes, largest_trace_record + page);
    const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, r.size - start));
    // Writable only where the samples are swapped to host order (those pages become private
    // copies); otherwise the pages are the system's cache itself.
    unsigned char* window = platform::open_window(r.fd, start, length, r.order != host_order);
    if (!window)
        throw read_error{read_error_kind::read_failed, r.traces + 1, r.next_offset, r.size, 0};
    r.window = window;
    r.window_offset = start;
    r.window_length = length;
    return r.window + (r.next_offset - start);
}

void swap_words(std::uint32_t* words, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        words[i] = __builtin_bswap32(words[i]);
}

}  // namespace

segy_reader::~segy_reader() {
    unmap(*this);
    if (fd >= 0) platform::close_file(fd);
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

void open_segy(segy_reader& r, const std::string& path) {
    unmap(r);
    if (r.fd >= 0) platform::close_file(r.fd);
    r.traces = 0;
    r.name = path;
    r.fd = platform::open_for_reading(path);
    if (r.fd < 0 || !platform::regular_file_size(r.fd, r.size))
        throw read_error{read_error_kind::cannot_open, 0, 0, 0, 0};
    if (r.size < reel_header_bytes) throw read_error{read_error_kind::too_short, 0, 0, r.size, 0};
    if (!platform::read_at(r.fd, r.reel.data(), reel_header_bytes, 0))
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
    // The mapping holds no other object: its words may be used as such.
    auto* samples = reinterpret_cast<std::uint32_t*>(start + trace_header_bytes);
    if (r.order != host_order) swap_words(samples, count);
    t.samples = samples;
    r.next_offset += record;
    r.traces = number;
    return true;
}

}  // namespace trimbora::segy
