// libFuzzer target: the fuzzed bytes as a SEG-Y file copied by trimbora-standard's copy, and the
// copy read back. Every documented refusal (a read_error, a refusal) is a normal return; a copy
// that is not the input's size, not big-endian or not of the same traces is a finding, as are a
// sanitizer report, a hang and a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "scratch_directory.h"
#include "segy/segy_reader.h"
#include "standard/standard_copy.h"

namespace {

struct harness {
    std::filesystem::path dir;
    std::string in, out;
};

// Once per process: a private directory (under TMPDIR, /dev/shm in fuzz/run-fuzzers).
harness& set_up() {
    static harness h = [] {
        harness made;
        made.dir = trimbora::fuzzing::make_scratch_directory("trimbora-standard-fuzz", false);
        made.in = (made.dir / "in.sgy").string();
        made.out = (made.dir / "out.sgy").string();
        return made;
    }();
    return h;
}

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "standard_fuzzer: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    harness& h = set_up();
    std::FILE* file = std::fopen(h.in.c_str(), "wb");
    check(file && std::fwrite(data, 1, size, file) == size && std::fclose(file) == 0,
          "cannot write the input");
    std::remove(h.out.c_str());

    using namespace trimbora;
    const standard::copy_options options{size % 2 == 1, size % 4 >= 2};
    standard::copy_summary summary;
    try {
        summary = standard::write_standard_copy(h.in, h.out, options);
    } catch (const segy::read_error&) {
        check(!std::filesystem::exists(h.out), "a refused input left an output");
        return 0;
    } catch (const standard::refusal&) {
        check(!std::filesystem::exists(h.out), "a refused input left an output");
        return 0;
    }

    segy::segy_reader copy;
    segy::open_segy(copy, h.out);
    check(copy.size == size, "the copy's size differs");
    check(copy.order == platform::byte_order::big, "the copy is not big-endian");
    segy::segy_trace trace;
    while (segy::next_trace(copy, trace)) {
    }
    check(copy.traces == summary.traces, "the copy holds other traces");
    return 0;
}
