/*
 * Reads the start of a SEG-2 file in stored order: block id, rest of the descriptor, trace
 * pointers. The id comes first because it settles the byte order in which the other fields are
 * decoded. The trace count is checked before the pointers are read, since it sets how many bytes
 * go into the caller's array.
 */
#include "seg2/file_descriptor.h"

#include <algorithm>

#include "platform/byte_order.h"
#include "seg2/format_error.h"

namespace trimbora::seg2 {

namespace {

// A file that begins 55 3A loads as 3A55, one that begins 3A 55 as 553A.
constexpr std::uint16_t file_block_id = 0x3A55;
constexpr std::uint16_t file_block_id_reversed = 0x553A;
constexpr std::uint64_t descriptor_size = 32;

std::int16_t field16(const unsigned char* bytes, bool reversed) {
    unsigned char field[2] = {bytes[0], bytes[1]};
    if (reversed) platform::reverse_bytes(field, 2);
    return static_cast<std::int16_t>(platform::load_le16(field));
}

}  // namespace

void read_file_descriptor(input_file& in, file_state& file, std::uint32_t* trace_pointers) {
    unsigned char block[descriptor_size];
    // A short count is accepted here, so that a file of 0 or 1 bytes is reported as not_seg2 with
    // the bytes it has.
    const std::size_t got = read_available(in, block, 2);
    const std::uint16_t id = got == 2 ? platform::load_le16(block) : 0;
    if (got != 2 || (id != file_block_id && id != file_block_id_reversed)) {
        format_error not_seg2{format_fault::not_seg2};
        std::copy_n(block, got, not_seg2.first_bytes.begin());
        not_seg2.first_byte_count = static_cast<std::uint8_t>(got);
        throw not_seg2;
    }
    file.byte_order_reversed = id == file_block_id_reversed;

    // Revision number, M, N, the terminator bytes and the reserved bytes.
    read_exact(in, block + 2, descriptor_size - 2);
    file.pointer_block_size = field16(block + 4, file.byte_order_reversed);
    file.trace_count = field16(block + 6, file.byte_order_reversed);

    // A trailing part of a pointer does not count: a size of 10 holds 2. The largest size, 32767,
    // gives 8191, which bounds the trace count too.
    const int pointer_count = file.pointer_block_size / 4;
    if (file.trace_count > pointer_count)
        throw format_error{format_fault::too_many_traces, pointer_count, file.trace_count,
                           pointer_count, static_cast<std::uint16_t>(file.pointer_block_size)};
    // A count with its top bit set passes the check above but counts nothing.
    if (file.trace_count < 0)
        throw format_error{format_fault::negative_trace_count, file.trace_count, file.trace_count,
                           pointer_count, static_cast<std::uint16_t>(file.pointer_block_size)};

    const auto n = static_cast<std::size_t>(file.trace_count);
    // The pointers are read into the result array and decoded in place; entry i is written only
    // over the four bytes it was loaded from.
    auto* pointer_bytes = reinterpret_cast<unsigned char*>(trace_pointers);
    read_exact(in, pointer_bytes, 4 * n);
    if (file.byte_order_reversed) platform::reverse_each(pointer_bytes, n, 4);
    for (std::size_t i = 0; i < n; ++i)
        trace_pointers[i] = platform::load_le32(pointer_bytes + 4 * i);

    // The string list follows the pointer sub-block that the file declares, which recorders
    // often make larger than the pointers they use.
    const std::uint64_t pointers_end = descriptor_size + 4 * n;
    // A negative size counts as 0, since casting it to unsigned would give a huge offset. With a
    // size of 100 and 3 traces the pointers end at 44 and the seek goes to 132.
    const std::uint64_t declared_end =
        descriptor_size +
        static_cast<std::uint64_t>(file.pointer_block_size < 0 ? 0 : file.pointer_block_size);
    seek(in, declared_end > pointers_end ? declared_end : pointers_end);
}

}  // namespace trimbora::seg2
