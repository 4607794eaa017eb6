// segy's lists of the fields completion sets, against what finish_trace and set_reel_fixed_fields
// do: every byte they change lies in a listed field, and every listed field is changed where the
// list says it is.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "segy/finish_trace.h"
#include "segy/positions.h"

namespace trimbora::segy {
namespace {

// Index 0 of the result stands for byte 1 of the header. A byte rewritten with the value it
// already had counts as unchanged, so the tests choose starting contents that make a write
// visible.
template <std::size_t Bytes>
std::vector<bool> changed_bytes(const std::array<unsigned char, Bytes>& before,
                                const std::array<unsigned char, Bytes>& after) {
    std::vector<bool> changed(Bytes);
    for (std::size_t i = 0; i < Bytes; ++i)
        changed[i] = before[i] != after[i];
    return changed;
}

// Byte numbers count from 1 and the upper bound is exclusive: first_byte 5 with byte_count 4
// covers bytes 5 to 8.
bool listed(std::span<const completed_field> fields, std::size_t byte_number) {
    for (const completed_field& field : fields)
        if (byte_number >= field.first_byte && byte_number < field.first_byte + field.byte_count)
            return true;
    return false;
}

// One differing byte is enough, since part of a newly set value may equal what stood there before.
// The - 1 turns the byte number into an index.
bool any_changed(const std::vector<bool>& changed, const completed_field& field) {
    for (std::size_t b = field.first_byte; b < field.first_byte + field.byte_count; ++b)
        if (changed[b - 1]) return true;
    return false;
}

// Covers one direction, that no change falls outside the list. The callers check the other, that
// listed fields do change, with any_changed.
void expect_only_listed_bytes_changed(const std::vector<bool>& changed,
                                      std::span<const completed_field> fields) {
    for (std::size_t i = 0; i < changed.size(); ++i)
        EXPECT_TRUE(!changed[i] || listed(fields, i + 1)) << "byte " << i + 1 << " not listed";
}

TEST(CompletedFields, FinishTraceOverStringValuesChangesExactlyTheFieldsItAlwaysSets) {
    trace_header left;
    // With 0x11 in each byte no field is zero, so defaults meant for zero fields must stay away
    // while the fields that are set regardless must overwrite it.
    left.bytes.fill(0x11);
    std::uint32_t samples[1] = {0};
    const trace_header written = finish_trace(left, samples, 0, 1003, 7);
    const std::vector<bool> changed = changed_bytes(left.bytes, written.bytes);
    expect_only_listed_bytes_changed(changed, completed_trace_fields);
    // The equality works both ways: a default_for_zero field that changed fails just as an
    // always-set field that did not.
    for (const completed_field& field : completed_trace_fields)
        EXPECT_EQ(any_changed(changed, field), field.how != completion::default_for_zero)
            << "trace byte " << field.first_byte;
}

TEST(CompletedFields, FinishTraceOverZeroFillsEveryDefault) {
    const trace_header left;
    std::uint32_t samples[1] = {0};
    const trace_header written = finish_trace(left, samples, 0, 1003, 7);
    const std::vector<bool> changed = changed_bytes(left.bytes, written.bytes);
    expect_only_listed_bytes_changed(changed, completed_trace_fields);
    // Other fields are passed over here, because one that is set to zero would look unchanged
    // against a zero header. The test above covers them.
    for (const completed_field& field : completed_trace_fields)
        if (field.how == completion::default_for_zero) {
            EXPECT_TRUE(any_changed(changed, field)) << "trace byte " << field.first_byte;
        }
}

TEST(CompletedFields, ReelFixedFieldsAreExactlyTheListedOnes) {
    const reel_header before;
    reel_header reel = before;
    trace_header first;
    // A nonzero interval is given so that a value taken from the first trace can be told from an
    // empty field.
    first.set_word(pos::trace::sample_interval, 250);
    set_reel_fixed_fields(reel, first, 24, 1000);
    const std::vector<bool> changed = changed_bytes(before.bytes, reel.bytes);
    expect_only_listed_bytes_changed(changed, fixed_reel_fields);
    for (const completed_field& field : fixed_reel_fields) {
        EXPECT_TRUE(any_changed(changed, field)) << "reel byte " << field.first_byte;
        // Both halves of the four-byte fields: the reel's own value and the field value.
        if (field.byte_count == 4) {
            // any_changed is content with a change in the first half alone, so the second half is
            // checked separately. The indices count from 0: for first_byte 5 they are 6 and 7,
            // which are bytes 7 and 8, the last two of the field.
            EXPECT_TRUE(changed[field.first_byte + 1] || changed[field.first_byte + 2])
                << "reel byte " << field.first_byte + 2;
        }
    }
}

}  // namespace
}  // namespace trimbora::segy
