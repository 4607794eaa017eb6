#include "segy/segy_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/byte_order.h"
#include "platform/files.h"
#include "platform/input_open.h"
#include "segy/byte_numbers.h"
#include "segy/ebcdic.h"
#include "segy/ibm_to_ieee.h"

namespace trimbora::segy {

namespace {

unsigned char* bytes_of(segy_reader& r) {
    return reinterpret_cast<unsigned char*>(r.buffer.get());
}

// Reads up to `count` bytes at `offset` into `to`; fewer only where the file ends first (it holds
// fewer bytes than when it was opened). Throws read_failed when the system refuses.
std::size_t read_at(const segy_reader& r, unsigned char* to, std::size_t count,
                    std::uint64_t offset, std::uint64_t trace) {
    std::size_t got = 0;
    while (got < count) {
        const std::int64_t n = platform::read_some_at(r.fd, to + got, count - got, offset + got);
        if (n < 0)
            throw read_error{read_error_kind::read_failed, trace, offset + got, r.size, 0, errno};
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// How much of the file a buffer that misses is filled with: as much as fits, for a pass over
// every trace; or exactly the bytes asked for, for a pass that picks headers or a few traces out
// of long records and would otherwise copy every sample it skips.
enum class fill { buffer, exact };

// Trace records at least this long are stepped over header by header: one read of a header costs
// less than copying the record's samples along with it.
constexpr std::size_t long_record = 16 << 10;

// The `count` bytes from the next trace's offset. The buffer keeps a stretch of the file; when
// the bytes leave it, it is filled anew from the next trace's offset (see fill). The buffer
// starts at a trace and every record is whole 4-byte words long: samples always begin on a word
// of the buffer.
unsigned char* ensure(segy_reader& r, std::size_t count, fill how = fill::buffer) {
    if (r.next_offset >= r.buffer_offset &&
        r.next_offset + count <= r.buffer_offset + r.buffer_length)
        return bytes_of(r) + (r.next_offset - r.buffer_offset);
    if (r.capacity < largest_trace_record + r.extra_header_bytes) {
        const std::size_t words =
            (std::max(r.buffer_bytes, largest_trace_record + r.extra_header_bytes) + 3) / 4;
        r.buffer = std::make_unique_for_overwrite<std::uint32_t[]>(words);
        r.capacity = words * 4;
    }
    const auto length =
        how == fill::exact
            ? count
            : static_cast<std::size_t>(std::min<std::uint64_t>(r.capacity, r.size - r.next_offset));
    r.buffer_offset = r.next_offset;
    r.buffer_length = read_at(r, bytes_of(r), length, r.next_offset, r.traces + 1);
    if (r.buffer_length < count)
        throw read_error{read_error_kind::file_shrank, r.traces + 1, r.next_offset, r.size, 0, 0};
    return bytes_of(r);
}

// Whether a 3200-byte extended text header is the last: it begins with the "((SEG: EndText))"
// stanza, in ASCII or EBCDIC.
bool is_end_text(const unsigned char* header) {
    constexpr std::string_view end_text = "((SEG: EndText))";
    bool ascii = true;
    bool ebcdic = true;
    for (std::size_t i = 0; i < end_text.size(); ++i) {
        const auto c = static_cast<unsigned char>(end_text[i]);
        ascii = ascii && header[i] == c;
        ebcdic = ebcdic && header[i] == ascii_to_ebcdic(c);
    }
    return ascii || ebcdic;
}

// A rev 2 file that counts its extended text headers as -1 ends them with an EndText stanza and
// may leave 3521-3528 0: the traces begin after it; after the reel header when none of as many
// headers as a count could give is one.
std::uint64_t past_end_text(const segy_reader& r) {
    std::array<unsigned char, text_header_bytes> header{};
    const std::uint64_t last = reel_header_bytes + std::uint64_t{32767} * text_header_bytes;
    for (std::uint64_t at = reel_header_bytes; at + text_header_bytes <= r.size && at < last;
         at += text_header_bytes) {
        if (read_at(r, header.data(), header.size(), at, 0) < header.size()) break;
        if (is_end_text(header.data())) return at + text_header_bytes;
    }
    return reel_header_bytes;
}

// Where the traces begin and how long their headers are, as the revision states it. A rev 1 file
// may count extended text headers in 3505-3506; a rev 2 file also states the first trace's offset
// (3521-3528, 0 where it leaves it to the count) and additional trace headers (3507-3510). Only a
// file whose byte 3501 says so is read this way, and a little-endian one only as rev 2 with the
// byte-order constant that rev 2 asks of it: trimbora's own files leave these bytes to the
// dictionary.
void find_first_trace(segy_reader& r) {
    using namespace byte::reel;
    r.major_revision = r.reel[revision - 1];
    r.first_trace = reel_header_bytes;
    r.extra_header_bytes = 0;
    if (r.order == platform::byte_order::little &&
        (r.major_revision != 2 ||
         uint32_at(r.reel.data(), byte_order_constant, r.order) != 0x01020304))
        r.major_revision = 0;
    r.minor_revision = r.major_revision >= 2 ? r.reel[minor_revision - 1] : 0;
    if (r.major_revision < 1 || r.major_revision > 2) return;
    const std::int16_t text_headers = int16_at(r.reel.data(), extended_text_headers, r.order);
    if (text_headers > 0)
        r.first_trace += static_cast<std::uint64_t>(text_headers) * text_header_bytes;
    if (r.major_revision < 2) return;
    const std::uint64_t stated =
        platform::load<std::uint64_t>(r.reel.data() + first_trace_offset - 1, r.order);
    if (stated >= reel_header_bytes)
        r.first_trace = stated;
    else if (text_headers == -1)
        r.first_trace = past_end_text(r);
    const std::uint32_t extra = uint32_at(r.reel.data(), additional_trace_headers, r.order);
    // More than a trace record could ever hold is no count but other bytes.
    if (extra <= 65535) r.extra_header_bytes = extra * trace_header_bytes;
}

}  // namespace

segy_reader::~segy_reader() {
    if (fd >= 0) platform::close_file(fd);
}

std::uint16_t uint16_at(const unsigned char* record, std::size_t byte, platform::byte_order order) {
    const unsigned char* p = record + byte - 1;
    return platform::load<std::uint16_t>(p, order);
}

std::uint32_t uint32_at(const unsigned char* record, std::size_t byte, platform::byte_order order) {
    const unsigned char* p = record + byte - 1;
    return platform::load<std::uint32_t>(p, order);
}

double sample_value(std::uint32_t word, std::uint16_t format_code) {
    if (format_code == ieee_format_code) return std::bit_cast<float>(word);
    return ibm_to_double(word);
}

void open_segy(segy_reader& r, const std::string& path) {
    if (r.fd >= 0) platform::close_file(r.fd);
    r.traces = 0;
    r.last_record = 0;
    r.buffer_offset = 0;
    r.buffer_length = 0;
    r.name = path;
    // A folder (EISDIR), a device or a pipe (0) is no SEG-Y file, and a FIFO is refused without
    // waiting for a writer.
    const platform::opened_file opened = platform::open_regular_file(path);
    if (opened.descriptor < 0)
        throw read_error{read_error_kind::cannot_open, 0, 0, 0, 0, opened.error_number};
    r.fd = opened.descriptor;
    r.size = opened.size;
    if (r.size < reel_header_bytes)
        throw read_error{read_error_kind::too_short, 0, 0, r.size, 0, 0};
    if (read_at(r, r.reel.data(), reel_header_bytes, 0, 0) < reel_header_bytes)
        throw read_error{read_error_kind::file_shrank, 0, 0, r.size, 0, 0};

    const std::uint16_t little =
        uint16_at(r.reel.data(), byte::reel::sample_format_code, platform::byte_order::little);
    const std::uint16_t big =
        uint16_at(r.reel.data(), byte::reel::sample_format_code, platform::byte_order::big);
    if (little == ibm_format_code || little == ieee_format_code) {
        r.order = platform::byte_order::little;
        r.format_code = little;
    } else if (big == ibm_format_code || big == ieee_format_code) {
        r.order = platform::byte_order::big;
        r.format_code = big;
    } else {
        throw read_error{read_error_kind::unknown_format, 0, 0, r.size, big, 0};
    }
    find_first_trace(r);
    r.next_offset = r.first_trace;
}

namespace {

// The next trace's header, checked against the file's size; its record's length in `record`.
const unsigned char* next_header(segy_reader& r, fill how, std::size_t& record) {
    const std::uint64_t number = r.traces + 1;
    const std::uint64_t left = r.next_offset < r.size ? r.size - r.next_offset : 0;
    const std::size_t headers = trace_header_bytes + r.extra_header_bytes;
    if (left < headers)
        throw read_error{read_error_kind::header_cut_short, number, r.next_offset, r.size, 0, 0};
    const unsigned char* header = ensure(r, headers, how);
    const std::uint16_t count = uint16_at(header, byte::trace::sample_count, r.order);
    record = headers + sample_bytes * count;
    if (left < record)
        throw read_error{
            read_error_kind::samples_cut_short, number, r.next_offset, r.size, count, 0};
    return header;
}

void deliver(segy_reader& r, segy_trace& t, const unsigned char* header, std::size_t record) {
    t.number = r.traces + 1;
    t.offset = r.next_offset;
    t.order = r.order;
    t.header = header;
    t.count = uint16_at(header, byte::trace::sample_count, r.order);
    t.samples = nullptr;
    r.next_offset += record;
    r.traces = t.number;
    r.last_record = record;
}

// The next trace whole, its samples in the host's order.
void next_whole_trace(segy_reader& r, segy_trace& t, fill how) {
    std::size_t record = 0;
    next_header(r, how, record);
    unsigned char* start = ensure(r, record, how);
    const std::size_t headers = trace_header_bytes + r.extra_header_bytes;
    auto* samples = r.buffer.get() + (start + headers - bytes_of(r)) / 4;
    const std::uint16_t count = uint16_at(start, byte::trace::sample_count, r.order);
    if (r.order != platform::host_order) platform::reverse_each(samples, count, sample_bytes);
    deliver(r, t, start, record);
    t.samples = samples;
}

}  // namespace

bool next_trace(segy_reader& r, segy_trace& t) {
    if (r.next_offset == r.size) return false;
    next_whole_trace(r, t, fill::buffer);
    return true;
}

bool next_trace_header(segy_reader& r, segy_trace& t) {
    if (r.next_offset == r.size) return false;
    std::size_t record = 0;
    const unsigned char* header =
        next_header(r, r.last_record >= long_record ? fill::exact : fill::buffer, record);
    deliver(r, t, header, record);
    return true;
}

void rewind_segy(segy_reader& r) {
    r.next_offset = r.first_trace;
    r.traces = 0;
    r.last_record = 0;
    r.buffer_length = 0;
}

void trace_at(segy_reader& r, std::uint64_t offset, std::uint64_t number, segy_trace& t) {
    // The samples of traces already delivered may be swapped in the buffer: going back reads
    // the file anew.
    if (offset < r.next_offset) r.buffer_length = 0;
    r.next_offset = offset;
    r.traces = number - 1;
    if (!next_trace(r, t))
        throw read_error{read_error_kind::file_shrank, number, offset, r.size, 0, 0};
}

void trace_alone_at(segy_reader& r, std::uint64_t offset, std::uint64_t number, segy_trace& t) {
    r.buffer_length = 0;
    r.next_offset = offset;
    r.traces = number - 1;
    if (offset == r.size)
        throw read_error{read_error_kind::file_shrank, number, offset, r.size, 0, 0};
    next_whole_trace(r, t, fill::exact);
}

}  // namespace trimbora::segy
