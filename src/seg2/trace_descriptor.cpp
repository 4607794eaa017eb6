/*
 * Decodes a trace descriptor's fixed part in file order, so the sequence of reads is itself the
 * layout. Each multi-byte field is fetched raw, turned round when the file's order is reversed,
 * then loaded as little-endian.
 */
#include "seg2/trace_descriptor.h"

#include "platform/byte_order.h"
#include "seg2/format_error.h"

namespace trimbora::seg2 {

namespace {

constexpr std::uint16_t trace_block_id = 0x4422;
constexpr std::uint16_t trace_block_id_reversed = 0x2244;

template <std::size_t Width>
auto read_field(input_file& in, bool reversed) {
    unsigned char field[Width];
    read_exact(in, field, Width);
    if (reversed) platform::reverse_bytes(field, Width);
    if constexpr (Width == 2)
        return platform::load_le16(field);
    else
        return platform::load_le32(field);
}

}  // namespace

bool read_trace_descriptor(input_file& in, const file_state& file, std::uint32_t pointer,
                           trace_state& trace) {
    seek(in, pointer);
    // The block id is accepted in either byte order, whatever the file's own order.
    const std::uint16_t id = read_field<2>(in, false);
    if (id != trace_block_id && id != trace_block_id_reversed)
        throw format_error{format_fault::bad_trace_block_id, id};

    const bool reversed = file.byte_order_reversed;
    trace.descriptor_block_size = read_field<2>(in, reversed);
    trace.data_block_size = read_field<4>(in, reversed);
    trace.sample_count = read_field<4>(in, reversed);
    // 65535 samples pass and 65536 throw, before the format code is even read.
    if (trace.sample_count > max_samples)
        throw format_error{format_fault::too_many_samples, trace.sample_count};

    unsigned char code = 0;
    read_exact(in, &code, 1);
    trace.data_format_code = code;
    // The input then stands 13 bytes into the block, not at the strings.
    if (code == 0 || code > 5) return false;

    // 2 + 2 + 4 + 4 + 1 = 13 bytes are read by now; these 19 complete the 32.
    unsigned char reserved[19];
    read_exact(in, reserved, sizeof reserved);
    return true;
}

}  // namespace trimbora::seg2
