/*
 * Checks the two byte conversions against fixed code pairs and against each other, then the test
 * that tells EBCDIC text from ASCII. The fixed pairs pin down the code page, which a round trip
 * alone cannot do, since two tables that are each other's inverse pass it whatever they hold. The
 * last test builds its EBCDIC sample with the conversion itself.
 */
#include "segy/ebcdic.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace trimbora::segy {
namespace {

// Letters, digits, and the punctuation where EBCDIC code pages differ, as segyio reads them.
TEST(Ebcdic, MapsWhatSegyReadersDecode) {
    const std::pair<char, unsigned char> cases[] = {
        {' ', 0x40}, {'A', 0xC1}, {'I', 0xC9}, {'J', 0xD1}, {'S', 0xE2}, {'Z', 0xE9},
        {'a', 0x81}, {'z', 0xA9}, {'0', 0xF0}, {'9', 0xF9}, {'.', 0x4B}, {'[', 0x4A},
        {']', 0x5A}, {'^', 0x5F}, {'!', 0x4F}, {'|', 0x6A}, {'~', 0xA1}, {'\\', 0xE0},
        {'{', 0xC0}, {'}', 0xD0}, {'@', 0x7C}, {'_', 0x6D}, {'`', 0x79}, {'"', 0x7F},
    };
    for (const auto& [ascii, ebcdic] : cases) {
        EXPECT_EQ(ascii_to_ebcdic(static_cast<unsigned char>(ascii)), ebcdic) << ascii;
        EXPECT_EQ(ebcdic_to_ascii(ebcdic), static_cast<unsigned char>(ascii)) << ascii;
    }
}

TEST(Ebcdic, IsOneToOneOverAllBytes) {
    std::set<unsigned char> seen;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        seen.insert(ascii_to_ebcdic(byte));
        EXPECT_EQ(ebcdic_to_ascii(ascii_to_ebcdic(byte)), byte);
    }
    // 256 distinct results from 256 inputs: no two bytes share a code.
    EXPECT_EQ(seen.size(), 256u);
}

TEST(Ebcdic, TellsEbcdicTextFromAscii) {
    // Both buffers carry this same text, so only the encoding can decide the answer.
    const std::string ascii = "C 1 CLIENT FIELD GEOPHYSICS                ";
    std::string ebcdic;
    for (char c : ascii)
        ebcdic.push_back(static_cast<char>(ascii_to_ebcdic(static_cast<unsigned char>(c))));
    const auto* a = reinterpret_cast<const unsigned char*>(ascii.data());
    const auto* e = reinterpret_cast<const unsigned char*>(ebcdic.data());
    EXPECT_FALSE(looks_like_ebcdic(a, ascii.size()));
    EXPECT_TRUE(looks_like_ebcdic(e, ebcdic.size()));
}

}  // namespace
}  // namespace trimbora::segy
