#include "segy/output_file.h"

#include <bit>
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
    if (data == out.buffer.get() + out.used && out.used + size <= output_buffer_size) {
        out.used += size;  // placed there through samples_slot
        return true;
    }
    if (out.used + size > output_buffer_size && !flush_output(out)) return false;
    if (size >= output_buffer_size) {
        if (std::fwrite(data, 1, size, out.stream) != size) out.failed = true;
        return !out.failed;
    }
    std::memcpy(out.buffer.get() + out.used, data, size);
    out.used += size;
    return true;
}

std::uint32_t* samples_slot(output_file& out, std::size_t header_bytes, std::uint32_t count) {
    if constexpr (std::endian::native != std::endian::little) return nullptr;  // bytes reordered
    const std::size_t needed = header_bytes + std::size_t{count} * 4;
    if (out.failed || !out.buffer || needed > output_buffer_size) return nullptr;
    if (out.used + needed > output_buffer_size && !flush_output(out)) return nullptr;
    unsigned char* slot = out.buffer.get() + out.used + header_bytes;
    if (reinterpret_cast<std::uintptr_t>(slot) % alignof(std::uint32_t) != 0) return nullptr;
    return reinterpret_cast<std::uint32_t*>(slot);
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
