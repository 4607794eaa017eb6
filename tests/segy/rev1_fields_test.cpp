#include "segy/rev1_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace trimbora::segy {
namespace {

// A table that tiles its header: in order, no gap, no overlap, 2 or 4 bytes each, a 4-byte field
// never beginning at an even byte (so 32-bit values stay on the standard's word pairs).
void expect_tiles(std::span<const rev1_field> fields, std::size_t first, std::size_t end) {
    std::size_t next = first;
    for (const rev1_field& f : fields) {
        EXPECT_EQ(f.byte, next) << f.name;
        EXPECT_TRUE(f.width == 2 || f.width == 4) << f.name;
        EXPECT_EQ(f.byte % 2, 1u) << f.name;
        EXPECT_FALSE(std::string(f.name).empty());
        next = f.byte + f.width;
    }
    EXPECT_EQ(next, end);
}

TEST(Rev1Fields, BinaryHeaderTableCoversBytes3201To3600) {
    expect_tiles(binary_header_fields(), 3201, 3601);
}

TEST(Rev1Fields, TraceHeaderTableCoversBytes1To240) {
    expect_tiles(trace_header_fields(), 1, 241);
}

struct width_case {
    bool binary;
    std::size_t byte;
    std::size_t width;
};

// Fields whose width readers depend on, from the standard's tables.
TEST(Rev1Fields, GiveTheStandardsWidths) {
    const width_case cases[] = {
        {true, 3201, 4}, {true, 3209, 4}, {true, 3213, 2}, {true, 3225, 2}, {true, 3261, 2},
        {true, 3501, 2}, {true, 3503, 2}, {true, 3505, 2}, {true, 3599, 2}, {false, 1, 4},
        {false, 5, 4},   {false, 29, 2},  {false, 37, 4},  {false, 69, 2},  {false, 71, 2},
        {false, 73, 4},  {false, 89, 2},  {false, 115, 2}, {false, 181, 4}, {false, 197, 4},
        {false, 201, 2}, {false, 205, 4}, {false, 209, 2}, {false, 233, 4}, {false, 237, 4},
    };
    for (const width_case& c : cases) {
        const auto fields = c.binary ? binary_header_fields() : trace_header_fields();
        bool found = false;
        for (const rev1_field& f : fields) {
            if (f.byte != c.byte) continue;
            found = true;
            EXPECT_EQ(f.width, c.width) << c.byte;
        }
        EXPECT_TRUE(found) << c.byte;
    }
}

}  // namespace
}  // namespace trimbora::segy
