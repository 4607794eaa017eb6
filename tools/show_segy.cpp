// Prints what a trimbora output file holds: the text cards and fixed fields of the reel header,
// and the main fields of the first and last trace of every shot. Reads the file as
// trimbora writes it: little-endian, IBM float samples, each trace with its own sample count.
//
//   show_segy FILE.sgy
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using bytes = std::vector<unsigned char>;

constexpr std::size_t reel_size = 3600;
constexpr std::size_t trace_header_size = 240;

// Fields by their 1-based SEG-Y byte number, least significant byte first.
int word(const unsigned char* record, std::size_t byte) {
    // The cast to 16 bits restores the sign: bytes FE FF combine to 0xFFFE and come back as -2.
    return static_cast<std::int16_t>(record[byte - 1] | record[byte] << 8);
}
std::uint32_t bits32(const unsigned char* record, std::size_t byte) {
    // Each byte is widened to unsigned first; shifting a plain int by 24 could reach its sign bit.
    return static_cast<std::uint32_t>(record[byte - 1]) |
           static_cast<std::uint32_t>(record[byte]) << 8 |
           static_cast<std::uint32_t>(record[byte + 1]) << 16 |
           static_cast<std::uint32_t>(record[byte + 2]) << 24;
}
long int32(const unsigned char* record, std::size_t byte) {
    // Goes through int32_t so that negative values keep their sign where long has 64 bits.
    return static_cast<std::int32_t>(bits32(record, byte));
}

double ibm_value(std::uint32_t ibm) {
    // An IBM float has a sign bit, a 7-bit power of 16 offset by 64 and a 24-bit fraction, hence
    // the factor 4 in ldexp. For example, 0x42640000 has fraction 0.390625 and exponent 2, giving
    // 0.390625 x 256 = 100; with the top bit set, 0xC2640000, it is -100.
    const double fraction = static_cast<double>(ibm & 0x00FFFFFFu) / 16777216.0;
    const int exponent = static_cast<int>((ibm >> 24) & 0x7Fu) - 64;
    const double magnitude = std::ldexp(fraction, 4 * exponent);
    return ibm & 0x80000000u ? -magnitude : magnitude;
}

// Reads fixed positions without checking a length, so the caller must first make sure that
// reel_size bytes are there.
void show_reel(const unsigned char* reel) {
    std::printf("Reel header text cards (80 bytes each, 160 bytes apart):\n");
    for (std::size_t card = 1; card <= 20; ++card) {
        const unsigned char* text = reel + (card - 1) * 160;
        std::string line;
        // A card ends at its first zero byte or after 80 bytes. Bytes outside printable ASCII show
        // as dots, and a card that starts with zero is left out.
        for (std::size_t i = 0; i < 80 && text[i] != 0; ++i)
            line.push_back(text[i] >= 32 && text[i] < 127 ? static_cast<char>(text[i]) : '.');
        if (!line.empty())
            std::printf("  card %2zu, bytes %4zu-%4zu: %s\n", card, (card - 1) * 160 + 1,
                        (card - 1) * 160 + 80, line.c_str());
    }
    std::printf("Reel header binary part:\n");
    std::printf("  bytes 3213-3214 traces per record      %d\n", word(reel, 3213));
    std::printf("  bytes 3217-3218 sample interval (us)   %d\n", word(reel, 3217));
    std::printf("  bytes 3221-3222 samples per trace      %d\n", word(reel, 3221));
    std::printf("  bytes 3225-3226 sample format code     %d (IBM float)\n", word(reel, 3225));
    std::printf("  bytes 3229-3230 trace sorting code     %d\n", word(reel, 3229));
    std::printf("  bytes 3255-3256 measurement system     %d\n", word(reel, 3255));
}

void show_trace(std::size_t number, const unsigned char* header, const unsigned char* samples,
                std::size_t count) {
    // Stays 0 for a trace without samples.
    double peak = 0;
    for (std::size_t i = 0; i < count; ++i)
        peak = std::fmax(peak, std::fabs(ibm_value(bits32(samples, 4 * i + 1))));
    std::printf(
        "%6zu %6ld %5ld %5ld %5ld %4d %4d %8ld %8ld %6ld %5d %6d %5d %4d/%03d %02d:%02d:%02d "
        "%10.4f\n",
        number, int32(header, 9), int32(header, 13), int32(header, 17), int32(header, 21),
        word(header, 29), word(header, 71), int32(header, 73), int32(header, 81), int32(header, 37),
        word(header, 115), word(header, 117), word(header, 109), word(header, 157),
        word(header, 159), word(header, 161), word(header, 163), word(header, 165), peak);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: show_segy FILE.sgy\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened leaves the stream failed without end of file, which tells it
    // apart from one that is merely empty.
    if (!in.eof() && !in) {
        std::fprintf(stderr, "show_segy: cannot read %s\n", argv[1]);
        return 1;
    }
    // A short file is reported as a result, not as an error, so the exit status is 0.
    if (file.size() < reel_size) {
        std::printf("%s: %zu bytes, no reel header (no trace was written)\n", argv[1], file.size());
        return 0;
    }
    show_reel(file.data());

    // The offset is that of the trace header; the samples start trace_header_size bytes later.
    struct trace_at {
        std::size_t offset, count;
    };
    std::vector<trace_at> traces;
    std::size_t at = reel_size;
    // Steps from header to header by each trace's own sample count: with 1000 samples a trace
    // takes 240 + 4000 bytes, so the second header is at 7840. The condition makes sure a whole
    // header is there before its count is read.
    while (at + trace_header_size <= file.size()) {
        // Back to unsigned, because word would turn counts above 32767 negative.
        const auto count = static_cast<std::uint16_t>(word(file.data() + at, 115));
        // Leaves the loop with at still on the incomplete trace, which is how the line printed
        // below can tell that bytes are left over.
        if (at + trace_header_size + 4 * count > file.size()) break;
        traces.push_back({at, count});
        at += trace_header_size + 4 * count;
    }
    std::printf("Traces: %zu, %zu bytes in all%s\n", traces.size(), file.size(),
                at == file.size() ? "" : " (the last bytes hold no whole trace)");
    std::printf("First and last trace of each shot (byte numbers in brackets):\n");
    std::printf("%6s %6s %5s %5s %5s %4s %4s %8s %8s %6s %5s %6s %5s %8s %8s %10s\n", "trace",
                "record", "chan", "esp", "cdp", "id", "scal", "source_x", "group_x", "dist",
                "nsamp", "dt_us", "delay", "yr/day", "time", "peak");
    std::printf("%6s %6s %5s %5s %5s %4s %4s %8s %8s %6s %5s %6s %5s %8s %8s %10s\n", "", "[9]",
                "[13]", "[17]", "[21]", "[29]", "[71]", "[73]", "[81]", "[37]", "[115]", "[117]",
                "[109]", "[157]", "[161]", "");
    // A shot is a run of neighbouring traces with the same value in bytes 17-20. The tests for the
    // first and last index come before the comparisons, so no neighbour outside the list is read.
    // A shot of one trace is both first and last and is printed once.
    for (std::size_t i = 0; i < traces.size(); ++i) {
        const unsigned char* header = file.data() + traces[i].offset;
        const bool first =
            i == 0 || int32(file.data() + traces[i - 1].offset, 17) != int32(header, 17);
        const bool last = i + 1 == traces.size() ||
                          int32(file.data() + traces[i + 1].offset, 17) != int32(header, 17);
        if (first || last) show_trace(i + 1, header, header + trace_header_size, traces[i].count);
    }
    return 0;
}
