/*
 * Checks a SEG-2 image in memory by following its pointers, without decoding samples or strings.
 * The first two bytes fix the byte order for every later field, and each range is tested against
 * the size before it is read.
 */
#include "seg2/whole_file.h"

#include <algorithm>

#include "platform/byte_order.h"
#include "seg2/decode_samples.h"

namespace trimbora::seg2 {

namespace {

// The file descriptor's fixed part, and a trace descriptor's, before their strings.
constexpr std::size_t file_descriptor_fixed = 32;
constexpr std::size_t trace_descriptor_fixed = 32;

struct order {
    bool little;
    std::uint32_t u16(const unsigned char* at) const {
        return little ? platform::load_le16(at) : platform::load_be16(at);
    }
    std::uint32_t u32(const unsigned char* at) const {
        return little ? platform::load_le32(at) : platform::load_be32(at);
    }
};

}  // namespace

bool blocks_inside(const unsigned char* bytes, std::size_t size) {
    if (size < file_descriptor_fixed) return false;
    // Bytes 55 3A mean low byte first; anything else is read as big-endian, where only 3A 55
    // passes the next test.
    const order o{bytes[0] == 0x55 && bytes[1] == 0x3A};
    if (o.u16(bytes) != 0x3A55) return false;
    const std::uint64_t pointer_block = o.u16(bytes + 4);
    const std::uint64_t traces = o.u16(bytes + 6);
    if (traces * 4 > pointer_block || file_descriptor_fixed + pointer_block > size) return false;
    for (std::uint64_t i = 0; i < traces; ++i) {
        // Held in 64 bits so that a pointer near 4294967295 plus a length cannot wrap round to a
        // small offset.
        const std::uint64_t at = o.u32(bytes + file_descriptor_fixed + 4 * i);
        if (at + trace_descriptor_fixed > size) return false;
        const unsigned char* trace = bytes + at;
        if (o.u16(trace) != 0x4422) return false;
        const std::uint64_t descriptor = o.u16(trace + 2);
        std::uint64_t data = o.u32(trace + 4);
        // The reader takes the samples the descriptor counts, whatever the block's size says.
        const std::uint8_t code = trace[12];
        // An unknown code gives no sample width, so the stated size stands alone.
        if (code >= 1 && code <= 5)
            data = std::max<std::uint64_t>(data, data_block_bytes(code, o.u32(trace + 8)));
        if (descriptor < trace_descriptor_fixed || at + descriptor + data > size) return false;
    }
    // Also reached with a trace count of 0, when only the descriptor block was checked.
    return true;
}

}  // namespace trimbora::seg2
