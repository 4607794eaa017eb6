// Writes the seed corpus of the look target: small SEG-Y files built byte by byte in both byte
// orders and both sample formats, with several records, a dead trace, traces of different
// lengths, a trace without sample interval and samples beyond a float's range.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "segy/byte_numbers.h"
#include "support/segy_builder.h"

namespace {

using namespace trimbora;
using testing::segy_builder;

// Three traces in each of two records; IBM or IEEE words for 0, 1, -1, 0.5 and extremes.
segy_builder seed(platform::byte_order order, std::uint16_t format) {
    segy_builder b = testing::start_segy(order, format, 8);
    const bool ibm = format == segy::ibm_format_code;
    const std::vector<std::uint32_t> words =
        ibm ? std::vector<std::uint32_t>{0,          0x41100000, 0xC1100000, 0x40800000,
                                         0x7FFFFFFF, 0xFFFFFFFF, 0x00100000, 0x41100000}
            : std::vector<std::uint32_t>{0,          0x3F800000, 0xBF800000, 0x3F000000,
                                         0x7F800000, 0x7FC00000, 0x00000001, 0x3F800000};
    for (std::uint32_t record : {1001u, 1002u})
        for (std::uint32_t channel = 1; channel <= 3; ++channel) {
            std::vector<std::uint32_t> samples = words;
            if (channel == 3) samples.resize(record == 1001 ? 3 : 0);
            const std::size_t at =
                testing::add_trace(b, samples,
                                   {{segy::byte::trace::field_record, record},
                                    {segy::byte::trace::channel, channel},
                                    {segy::byte::trace::energy_source_point, record - 1000},
                                    {segy::byte::trace::source_group_distance, 5 * channel}});
            testing::put16(b, at, segy::byte::trace::trace_identification, channel == 2 ? 2 : 1);
            testing::put16(b, at, segy::byte::trace::sample_interval, record == 1001 ? 250 : 0);
            testing::put16(b, at, segy::byte::trace::delay, static_cast<std::uint16_t>(-10));
            testing::put16(b, at, segy::byte::trace::year, 1996);
            testing::put16(b, at, segy::byte::trace::day_of_year, 72);
        }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_look_seeds dir\n");
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    const std::filesystem::path dir = argv[1];
    testing::write_file(dir / "little-ibm.sgy",
                        seed(platform::byte_order::little, segy::ibm_format_code).bytes);
    testing::write_file(dir / "big-ibm.sgy",
                        seed(platform::byte_order::big, segy::ibm_format_code).bytes);
    testing::write_file(dir / "big-ieee.sgy",
                        seed(platform::byte_order::big, segy::ieee_format_code).bytes);
    return 0;
}
