#include "standard/standard_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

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
        if (fd >= 0) close(fd);
        if (!path.empty()) unlink(path.c_str());
    }
};

[[noreturn]] void fail(refusal_kind kind) {
    throw refusal{kind, errno};
}

void create_temporary(temporary_output& t, const std::string& out) {
    const std::filesystem::path target(out);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::string hidden(1, '.');
    hidden.append(target.filename().string()).append(".XXXXXX");
    std::string pattern = (folder / hidden).string();
    t.fd = mkstemp(pattern.data());
    if (t.fd < 0) fail(refusal_kind::cannot_create);
    t.path = pattern;
    // mkstemp makes the file private; the copy gets the permissions a new file would.
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(t.fd, 0666 & ~mask) != 0) fail(refusal_kind::cannot_create);
    t.buffer = std::make_unique<unsigned char[]>(output_buffer_bytes);
}

void write_all(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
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
    if (in == out) return true;
    struct stat a {};
    struct stat b {};
    return stat(in.c_str(), &a) == 0 && stat(out.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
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
    const std::uint16_t reel_samples =
        segy::reel_uint16(reader, segy::byte::reel::samples_per_trace);
    const bool flag_given = segy::reel_uint16(reader, segy::byte::reel::fixed_length_flag) != 0;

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
        if (pwrite(t.fd, flag, 2, segy::byte::reel::fixed_length_flag - 1) != 2)
            fail(refusal_kind::write_failed);
    }
    const int fd = t.fd;
    t.fd = -1;
    if (close(fd) != 0) fail(refusal_kind::write_failed);
    if (std::rename(t.path.c_str(), out.c_str()) != 0) fail(refusal_kind::write_failed);
    t.path.clear();
    return summary;
}

}  // namespace trimbora::standard
