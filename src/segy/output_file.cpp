#include "segy/output_file.h"

#include <cstring>

namespace trimbora::segy {

bool open_output(output_file& out, const std::string& name) {
    out.stream = std::fopen(name.c_str(), "wb");
    if (!out.stream) return false;
    std::setvbuf(out.stream, nullptr, _IONBF, 0);  // our own buffer already gathers the records
    out.buffer.reset(new unsigned char[output_buffer_size]);
    out.used = 0;
    out.failed = false;
    return true;
}

bool flush_output(output_file& out) {
    if (out.used > 0) {
        const std::size_t written = std::fwrite(out.buffer.get(), 1, out.used, out.stream);
        if (written != out.used) out.failed = true;
        out.used = 0;
    }
    return !out.failed;
}

bool write_record(output_file& out, const void* data, std::size_t size) {
    if (out.failed) return false;
    if (out.used + size > output_buffer_size && !flush_output(out)) return false;
    if (size >= output_buffer_size) {
        if (std::fwrite(data, 1, size, out.stream) != size) out.failed = true;
        return !out.failed;
    }
    std::memcpy(out.buffer.get() + out.used, data, size);
    out.used += size;
    return true;
}

int close_output(output_file& out) {
    if (!out.stream) return -1;
    const bool flushed = flush_output(out);
    const bool closed = std::fclose(out.stream) == 0;
    out.stream = nullptr;
    return flushed && closed ? 0 : -1;
}

output_file::~output_file() {
    // A run that ends early keeps what it wrote.
    if (stream) close_output(*this);
}

}  // namespace trimbora::segy
