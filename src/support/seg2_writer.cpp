/*
 * Lays out a SEG-2 file in memory from front to back: the 32-byte start, the pointer table, the
 * file's strings, then for each trace its descriptor, strings and data block. Pointers and
 * descriptor sizes first go in as zeros and are overwritten in place once their block is laid out.
 * The *_trace functions turn samples into little-endian trace data, which build_seg2 reorders for
 * a big-endian file, and write_bytes puts the result on disk.
 */
#include "support/seg2_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace trimbora::testing {

namespace {

struct byte_sink {
    byte_order order;
    std::vector<unsigned char> bytes;

    void put(std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i) {
            const int shift = order == byte_order::little ? 8 * i : 8 * (width - 1 - i);
            bytes.push_back(static_cast<unsigned char>(value >> shift));
        }
    }
    void put_bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    void pad_to(std::size_t size) {
        if (bytes.size() < size) bytes.resize(size, 0);
    }
    // Overwrites bytes that are already there and never grows the buffer, so at + width must not
    // pass its end. The temporary sink gives the value the same byte order as put.
    void set(std::size_t at, std::uint64_t value, int width) {
        byte_sink field{order, {}};
        field.put(value, width);
        std::memcpy(bytes.data() + at, field.bytes.data(), width);
    }
};

// For "AB" with its zero the natural length is 5. A given length of 8 adds three zero bytes and 4
// drops the terminating zero; 0, 1 or a negative length is written as given while the text keeps
// its natural size.
void put_strings(byte_sink& out, const std::vector<string_entry>& strings) {
    for (const string_entry& entry : strings) {
        const std::size_t natural = 2 + entry.text.size() + (entry.terminated ? 1 : 0);
        const auto length = entry.length.value_or(static_cast<std::int16_t>(natural));
        out.put(static_cast<std::uint16_t>(length), 2);
        std::vector<unsigned char> body(entry.text.begin(), entry.text.end());
        if (entry.terminated) body.push_back(0);
        // An entry occupies exactly its declared length when that is usable.
        if (length >= 2) body.resize(static_cast<std::size_t>(length) - 2, 0);
        out.put_bytes(body.data(), body.size());
    }
    // A zero length ends the list, so even an empty list takes two bytes.
    out.put(0, 2);
}

// The unit reversed for big-endian files. Format 3 gives 2 because its data is 16-bit words; an
// unknown format gives 1, which leaves the bytes as they are.
std::size_t item_width(std::uint8_t format) {
    switch (format) {
        case 1:
        case 3:
            return 2;
        case 2:
        case 4:
            return 4;
        case 5:
            return 8;
        default:
            return 1;
    }
}

template <typename T>
std::vector<unsigned char> little_endian(const std::vector<T>& values) {
    std::vector<unsigned char> bytes;
    for (T value : values) {
        // Widening sign-extends a negative value, but just its low sizeof(T) bytes are kept: int16
        // -2 becomes FE FF.
        const auto bits = static_cast<std::uint64_t>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    }
    return bytes;
}

}  // namespace

std::vector<unsigned char> build_seg2(const seg2_file& file) {
    seg2_layout ignored;
    return build_seg2(file, ignored);
}

std::vector<unsigned char> build_seg2(const seg2_file& file, seg2_layout& layout) {
    layout = {};
    byte_sink out{file.order, {}};
    const std::size_t n = file.traces.size();
    const std::int16_t m = file.pointer_block_size.value_or(static_cast<std::int16_t>(4 * n));
    // The id is the value 0x3A55 in the file's own order: 55 3A little-endian, 3A 55 big-endian.
    out.put(0x3A55, 2);
    out.put(file.revision, 2);
    out.put(static_cast<std::uint16_t>(m), 2);
    out.put(static_cast<std::uint16_t>(file.trace_count.value_or(static_cast<std::int16_t>(n))), 2);
    const unsigned char terminators[6] = {1, 0, 0, 1, 0x0A, 0};
    out.put_bytes(terminators, 6);
    out.pad_to(32);
    const std::size_t pointers_at = out.bytes.size();
    for (std::size_t i = 0; i < n; ++i)
        out.put(0, 4);
    // A block size below 4N does not cut the pointers: with three traces and M = 4, the 12 pointer
    // bytes stay and the strings start at 44. A larger M adds zeros before the strings.
    out.pad_to(32 + static_cast<std::size_t>(m < 0 ? 0 : m));
    layout.file_strings = out.bytes.size();
    put_strings(out, file.strings);

    for (std::size_t t = 0; t < n; ++t) {
        const seg2_trace& trace = file.traces[t];
        out.pad_to((out.bytes.size() + 3) / 4 * 4);
        const std::size_t at = out.bytes.size();
        out.set(pointers_at + 4 * t, trace.pointer.value_or(static_cast<std::uint32_t>(at)), 4);
        // Given id bytes go out high byte first in either order, while the default follows the
        // file's order.
        if (trace.block_id_bytes) {
            out.bytes.push_back(static_cast<unsigned char>(*trace.block_id_bytes >> 8));
            out.bytes.push_back(static_cast<unsigned char>(*trace.block_id_bytes));
        } else {
            out.put(0x4422, 2);
        }
        out.put(0, 2);  // descriptor block size, set below
        out.put(trace.data_block_size.value_or(static_cast<std::uint32_t>(trace.data.size())), 4);
        out.put(trace.sample_count, 4);
        out.bytes.push_back(trace.format);
        out.pad_to(at + 32);
        seg2_layout::trace_parts parts;
        parts.descriptor = at;
        parts.strings = out.bytes.size();
        put_strings(out, trace.strings);
        out.pad_to((out.bytes.size() + 3) / 4 * 4);
        const std::size_t natural = out.bytes.size() - at;
        const std::uint16_t x =
            trace.descriptor_block_size.value_or(static_cast<std::uint16_t>(natural));
        // Stored before the resize below, since a size under 4 removes this field and set would
        // then write past the end.
        out.set(at + 2, x, 2);
        out.pad_to(at + x);
        // A given size below the natural one cuts off strings or even fixed fields, and the data
        // block follows right there.
        out.bytes.resize(at + x);

        std::vector<unsigned char> data = trace.data;
        if (file.order == byte_order::big && !trace.data_as_stored) {
            const std::size_t width = item_width(trace.format);
            // Trailing bytes too few for a whole item keep their order.
            for (std::size_t i = 0; i + width <= data.size(); i += width)
                std::reverse(data.begin() + i, data.begin() + i + width);
        }
        parts.data = out.bytes.size();
        out.put_bytes(data.data(), data.size());
        parts.end = out.bytes.size();
        layout.traces.push_back(parts);
    }
    return out.bytes;
}

void write_bytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

namespace {

// A trace of `count` samples whose data block holds `items` little-endian.
template <typename T>
seg2_trace trace_of(std::uint8_t format, const std::vector<T>& items, std::size_t count) {
    seg2_trace trace;
    trace.format = format;
    trace.data = little_endian(items);
    trace.sample_count = static_cast<std::uint32_t>(count);
    return trace;
}

}  // namespace

seg2_trace int16_trace(const std::vector<std::int16_t>& samples) {
    return trace_of(1, samples, samples.size());
}

seg2_trace int32_trace(const std::vector<std::int32_t>& samples) {
    return trace_of(2, samples, samples.size());
}

seg2_trace float32_bits_trace(const std::vector<std::uint32_t>& bits) {
    return trace_of(4, bits, bits.size());
}

seg2_trace float32_trace(const std::vector<float>& samples) {
    // The bit pattern is taken first because little_endian converts by value, which would turn 1.5
    // into 1 instead of keeping 0x3FC00000.
    std::vector<std::uint32_t> bits;
    for (float s : samples)
        bits.push_back(std::bit_cast<std::uint32_t>(s));
    return float32_bits_trace(bits);
}

seg2_trace float64_trace(const std::vector<double>& samples) {
    std::vector<std::uint64_t> bits;
    for (double s : samples)
        bits.push_back(std::bit_cast<std::uint64_t>(s));
    return trace_of(5, bits, bits.size());
}

seg2_trace packed20_trace(const std::vector<packed_group>& groups) {
    std::vector<std::uint16_t> words;
    std::size_t count = 0;
    for (const packed_group& group : groups) {
        words.push_back(group.shifts);
        words.insert(words.end(), group.mantissas.begin(), group.mantissas.end());
        // Shift words do not count as samples: groups of 4 and 2 mantissas give 8 words, 16 bytes,
        // and a count of 6.
        count += group.mantissas.size();
    }
    return trace_of(3, words, count);
}

}  // namespace trimbora::testing
