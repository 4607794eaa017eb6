// Loads and stores in a stated byte order, checked against the bytes written out by hand, at
// every alignment (the fields of a file lie wherever the format puts them).
#include "platform/byte_order.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace trimbora::platform {
namespace {

// No two bytes are alike, so one read from the wrong place changes the result, and four have the
// top bit set, so a load that sign-extended a byte would show: 0x81 would turn 0x0281 into 0xFF81.
constexpr std::array<unsigned char, 8> field{0x81, 0x02, 0x43, 0xF4, 0x05, 0x96, 0x07, 0xC8};

TEST(ByteOrder, LoadsReadTheBytesInTheOrderStatedAtAnyAlignment) {
    // Eight successive starts meet every remainder modulo 8, whatever the array's own address; the
    // last puts the field at bytes 7 to 14, still inside the 16.
    for (std::size_t at = 0; at < 8; ++at) {
        std::array<unsigned char, 16> bytes{};
        for (std::size_t i = 0; i < field.size(); ++i)
            bytes[at + i] = field[i];
        SCOPED_TRACE(at);
        EXPECT_EQ(load_le16(bytes.data() + at), 0x0281u);
        EXPECT_EQ(load_be16(bytes.data() + at), 0x8102u);
        EXPECT_EQ(load_le32(bytes.data() + at), 0xF4430281u);
        EXPECT_EQ(load_be32(bytes.data() + at), 0x810243F4u);
        EXPECT_EQ(load_le64(bytes.data() + at), 0xC8079605F4430281u);
    }
}

TEST(ByteOrder, StoresWriteTheBytesInTheOrderStatedAndNothingBeyond) {
    struct store_case {
        // One signature serves both widths: the lambdas capture nothing and so convert to this
        // pointer, and the 16-bit ones narrow the value themselves.
        void (*store)(unsigned char*, std::uint32_t);
        std::uint32_t value;
        std::array<unsigned char, 6> bytes;  // one guard byte before the field, the rest after
    } cases[] = {
        {[](unsigned char* p, std::uint32_t v) { store_le16(p, static_cast<std::uint16_t>(v)); },
         0x8102,
         {0xEE, 0x02, 0x81, 0xEE, 0xEE, 0xEE}},
        {[](unsigned char* p, std::uint32_t v) { store_be16(p, static_cast<std::uint16_t>(v)); },
         0x8102,
         {0xEE, 0x81, 0x02, 0xEE, 0xEE, 0xEE}},
        {[](unsigned char* p, std::uint32_t v) { store_le32(p, v); },
         0x810243F4,
         {0xEE, 0xF4, 0x43, 0x02, 0x81, 0xEE}},
        {[](unsigned char* p, std::uint32_t v) { store_be32(p, v); },
         0x810243F4,
         {0xEE, 0x81, 0x02, 0x43, 0xF4, 0xEE}},
    };
    for (const store_case& c : cases) {
        std::array<unsigned char, 6> bytes;
        // 0xEE occurs in none of the stored values, so a guard byte that was overwritten cannot
        // pass for an untouched one. With the field at index 1, a 16-bit store must leave indices
        // 0 and 3 to 5 alone, a 32-bit one 0 and 5.
        bytes.fill(0xEE);
        c.store(bytes.data() + 1, c.value);
        EXPECT_EQ(bytes, c.bytes) << std::hex << c.value;
    }
}

TEST(ByteOrder, ReversedSwapsEveryByteOfTheValue) {
    // The braced type picks the width that is reversed: the same 0x8102 as 32 bits would give
    // 0x02810000.
    EXPECT_EQ(reversed(std::uint16_t{0x8102}), 0x0281u);
    EXPECT_EQ(reversed(std::uint32_t{0x810243F4}), 0xF4430281u);
    EXPECT_EQ(reversed(std::uint64_t{0x810243F4059607C8}), 0xC8079605F4430281u);
}

TEST(ByteOrder, TheHostOrderIsTheOneItsOwnIntegersAreStoredIn) {
    const std::uint32_t value = 0x810243F4;
    std::array<unsigned char, 4> bytes{};
    // Copying the integer's own memory shows the order without the loads and stores tested above:
    // a little-endian host keeps the lowest byte, 0xF4, first.
    std::memcpy(bytes.data(), &value, bytes.size());
    const std::array<unsigned char, 4> little{0xF4, 0x43, 0x02, 0x81};
    EXPECT_EQ(host_order, bytes == little ? byte_order::little : byte_order::big);
}

TEST(ByteOrder, LoadsAndStoresGivenAnOrderMatchTheNamedOnes) {
    const std::array<unsigned char, 4> bytes{0x81, 0x02, 0x43, 0xF4};
    EXPECT_EQ(load<std::uint16_t>(bytes.data(), byte_order::little), load_le16(bytes.data()));
    EXPECT_EQ(load<std::uint16_t>(bytes.data(), byte_order::big), load_be16(bytes.data()));
    EXPECT_EQ(load<std::uint32_t>(bytes.data(), byte_order::little), 0xF4430281u);
    EXPECT_EQ(load<std::uint32_t>(bytes.data(), byte_order::big), 0x810243F4u);
    const std::array<unsigned char, 4> little{0xF4, 0x43, 0x02, 0x81};
    for (byte_order order : {byte_order::little, byte_order::big}) {
        std::array<unsigned char, 4> stored{};
        // The argument's type sets the width, four bytes here; `bytes` above doubles as the
        // big-endian result.
        store(stored.data(), std::uint32_t{0x810243F4}, order);
        EXPECT_EQ(stored, order == byte_order::big ? bytes : little);
    }
}

}  // namespace
}  // namespace trimbora::platform
