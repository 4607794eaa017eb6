#include "standard/standard_copy.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/files.h"
#include "segy/byte_numbers.h"
#include "segy/segy_reader.h"
#include "standard/standard_headers.h"

namespace trimbora::standard {

namespace {

inline constexpr std::size_t output_buffer_bytes = 512 << 10;

// The temporary output: removed unless renamed to its final name.
struct temporary_output {
    int fd = -1;
    std::string path;
    std::unique_ptr<unsigned char[]> buffer;
    std::size_t used = 0;

    temporary_output() = default;
    temporary_output(const temporary_output&) = delete;
    temporary_output& operator=(const temporary_output&) = delete;
    ~temporary_output() {
        if (fd >= 0) platform::close_file(fd);
        if (!path.empty()) platform::remove_file(path);
    }
};

[[noreturn]] void fail(refusal_kind kind) {
    throw refusal{kind, errno};
}

void create_temporary(temporary_output& t, const std::string& out) {
    t.fd = platform::create_temporary_beside(out, t.path);
    if (t.fd < 0) fail(refusal_kind::cannot_create);
    t.buffer = std::make_unique<unsigned char[]>(output_buffer_bytes);
}

void write_all(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const std::int64_t n = platform::write_some(fd, data, size);
        if (n <= 0) fail(refusal_kind::write_failed);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void flush(temporary_output& t) {
    write_all(t.fd, t.buffer.get(), t.used);
    t.used = 0;
}

// Room for `size` more bytes in the buffer (a trace record always fits an empty one).
unsigned char* room(temporary_output& t, std::size_t size) {
    if (output_buffer_bytes - t.used < size) flush(t);
    unsigned char* at = t.buffer.get() + t.used;
    t.used += size;
    return at;
}

bool same_file(const std::string& in, const std::string& out) {
    return in == out || platform::same_file(in, out);
}

}  // namespace

copy_summary write_standard_copy(const std::string& in, const std::string& out,
                                 const copy_options& options) {
    if (same_file(in, out)) throw refusal{refusal_kind::same_file, 0};
    segy::segy_reader reader;
    segy::open_segy(reader, in);
    if (reader.order == segy::byte_order::big) throw refusal{refusal_kind::already_big_endian, 0};
    if (reader.format_code != segy::ibm_format_code) throw refusal{refusal_kind::not_ibm, 0};

    temporary_output t;
    create_temporary(t, out);
    unsigned char* reel = room(t, segy::reel_header_bytes);
    standard_text(reader.reel.data(), reel, options.ascii_text);
    standard_binary(reader.reel.data() + segy::text_header_bytes, reel + segy::text_header_bytes,
                    options.ieee_samples);
    const std::uint16_t reel_samples = segy::reel_uint16(reader, segy::byte::samples_per_trace);
    const bool flag_given = segy::reel_uint16(reader, segy::byte::fixed_length_flag) != 0;

    copy_summary summary;
    summary.fixed_length = true;
    segy::segy_trace trace;
    while (segy::next_trace(reader, trace)) {
        unsigned char* record =
            room(t, segy::trace_header_bytes + segy::sample_bytes * trace.count);
        standard_trace_header(trace.header, record, trace.number);
        standard_samples(trace.samples, record + segy::trace_header_bytes, trace.count,
                         options.ieee_samples);
        summary.fixed_length = summary.fixed_length && trace.count == reel_samples;
        summary.traces = trace.number;
    }
    flush(t);
    if (!flag_given) {
        const unsigned char flag[2] = {0, static_cast<unsigned char>(summary.fixed_length)};
        if (!platform::write_at(t.fd, flag, 2, segy::byte::fixed_length_flag - 1))
            fail(refusal_kind::write_failed);
    }
    const int fd = t.fd;
    t.fd = -1;
    if (platform::close_file(fd) != 0) fail(refusal_kind::write_failed);
    if (!platform::replace_file(t.path, out)) fail(refusal_kind::write_failed);
    t.path.clear();
    return summary;
}

}  // namespace trimbora::standard
