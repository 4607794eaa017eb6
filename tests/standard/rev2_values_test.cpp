// The rev 2.1 headers as another program writes them, with its own exact values: an exact
// interval that 3217-3218 cannot hold, a time basis from the strings, a trace count, and who
// made the file from what on card 38.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "rev2_standard_fields.h"
#include "standard_format/rev2_headers.h"
#include "standard_format/rev2_text.h"

namespace trimbora::standard_format {
namespace {

using testing::rev2_binary_fields;
using testing::value_of;

double field(const std::vector<unsigned char>& file, std::size_t first) {
    for (const auto& f : rev2_binary_fields)
        if (f.first == first) return value_of(file, f);
    ADD_FAILURE() << "no rev 2.1 field at " << first;
    return -1;
}

TEST(Rev2Values, StandInTheirOwnFieldsAtTheirOwnWidths) {
    std::array<unsigned char, 400> binary{};  // little-endian, as the converter writes it
    binary[3213 - 3201] = 24;                 // traces per ensemble
    binary[3221 - 3201] = 0xE8, binary[3222 - 3201] = 0x03;  // 1000 samples
    std::vector<unsigned char> file(3600);
    rev2_binary(binary.data(), file.data() + 3200, false,
                {.exact_interval = 62.5, .time_basis = 4, .traces = 216});
    EXPECT_EQ(field(file, 3273), 62.5);
    EXPECT_EQ(field(file, 3511), 4);
    EXPECT_EQ(field(file, 3513), 216);
    EXPECT_EQ(field(file, 3261), 24);
    EXPECT_EQ(field(file, 3269), 1000);
    EXPECT_EQ(field(file, 3521), 3600);
    store_rev2_trace_count(file.data() + 3200, 5000000000);  // past 32 bits
    EXPECT_EQ(field(file, 3513), 5000000000.0);
}

TEST(Rev2Values, Card38SaysWhoMadeTheFileFromWhatAndAnIntervalNotWhole) {
    struct card_case {
        const char* first_file;
        std::uint64_t files;
        double interval;
        const char* card;
    };
    const card_case cases[] = {
        {"101.dat", 9, 62.5, "C38 trimbora-line 2.0 from 101.dat, 9 files, interval 62.5 us"},
        {"101.dat", 9, 31.25, "C38 trimbora-line 2.0 from 101.dat, 9 files, interval 31.25 us"},
        {"1.dat", 1, 250, "C38 trimbora-line 2.0 from 1.dat, 1 file"},
        {"a\tb.sgy", 1, 0, "C38 trimbora-line 2.0 from a b.sgy, 1 file"},
    };
    for (const card_case& c : cases)
        EXPECT_EQ(provenance_card({"trimbora-line", "2.0", c.first_file, c.files, c.interval}),
                  c.card);
    // A card is 80 bytes, however long the name.
    const std::string name(90, 'n');
    EXPECT_EQ(provenance_card({"trimbora-line", "2.0", name, 2, 0}),
              std::string("C38 trimbora-line 2.0 from ") + name.substr(0, 53));
}

}  // namespace
}  // namespace trimbora::standard_format
