// Writes the seed corpus of the standard fuzz target: small SEG-Y files as trimbora writes them
// (little-endian, IBM samples), with traces of equal and of mixed lengths, none, and one each of
// the kinds the copy refuses (big-endian, IEEE, cut short).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using bytes = std::vector<unsigned char>;

// Writes the low `width` bytes of the value at a zero-based offset, which must already lie within
// the buffer. With width 2, 250 becomes FA 00 in little-endian order and 00 FA in big-endian.
void put(bytes& b, std::size_t at, std::uint32_t value, std::size_t width, bool big) {
    for (std::size_t i = 0; i < width; ++i)
        b[at + (big ? width - 1 - i : i)] = static_cast<unsigned char>(value >> (8 * i));
}

// Builds a file with one trace per entry of `lengths`, each entry being that trace's sample count.
// The 3600 bytes are the 3200-byte text header and the 400-byte binary header.
bytes segy(const std::vector<std::size_t>& lengths, std::uint16_t format, bool big) {
    bytes b(3600, 0);
    const std::string card = "CLIENT seed";
    for (std::size_t i = 0; i < card.size(); ++i)
        b[i] = static_cast<unsigned char>(card[i]);
    put(b, 3212, 12, 2, big);
    put(b, 3216, 250, 2, big);
    // Taken from the first trace alone: for lengths 8, 3, 0, 12 the reel header says 8, while each
    // trace header gives its own count.
    put(b, 3220, lengths.empty() ? 0 : static_cast<std::uint32_t>(lengths[0]), 2, big);
    put(b, 3224, format, 2, big);
    std::uint32_t number = 0;
    for (std::size_t n : lengths) {
        // An offset stays valid when resize moves the buffer. With 8 samples a trace takes 240 +
        // 32 = 272 bytes, so the second starts at 3872.
        const std::size_t at = b.size();
        b.resize(at + 240 + 4 * n);
        put(b, at + 8, 1001, 4, big);
        put(b, at + 12, ++number, 4, big);
        put(b, at + 70, static_cast<std::uint16_t>(-100), 2, big);
        put(b, at + 114, static_cast<std::uint32_t>(n), 2, big);
        put(b, at + 232, 0x41100000, 4, big);
        // As IBM floats the samples rise from 1.0 in steps of 1/16; format 5 gets the same bit
        // patterns, where the first reads as 9.0.
        for (std::size_t k = 0; k < n; ++k)
            put(b, at + 240 + 4 * k, 0x41100000 + static_cast<std::uint32_t>(k) * 0x10000, 4, big);
    }
    return b;
}

// The result of fclose counts too, because buffered bytes may only reach the disk there.
void write(const std::filesystem::path& dir, const std::string& name, const bytes& b) {
    std::FILE* f = std::fopen((dir / name).string().c_str(), "wb");
    if (!f || std::fwrite(b.data(), 1, b.size(), f) != b.size() || std::fclose(f) != 0) {
        std::perror(name.c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_segy_seeds DIR\n", stderr);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    write(dir, "equal.sgy", segy({8, 8, 8}, 1, false));
    write(dir, "mixed.sgy", segy({8, 3, 0, 12}, 1, false));
    write(dir, "none.sgy", segy({}, 1, false));
    write(dir, "big.sgy", segy({4, 4}, 1, true));
    write(dir, "ieee.sgy", segy({4}, 5, false));
    bytes cut = segy({8, 8}, 1, false);
    // Leaves 27 of the last trace's 32 sample bytes, which is six samples and part of a seventh,
    // under a header that still says 8.
    cut.resize(cut.size() - 5);
    write(dir, "cut.sgy", cut);
    return 0;
}
