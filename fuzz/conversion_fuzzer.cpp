// libFuzzer target: one whole conversion of one fuzzed SEG-2 file, "trimbora 1001 1", with a
// fixed dictionary. Every outcome the converter documents (a fatal message with its status, a
// file cut short, a skipped trace) is a normal return; a sanitizer report, a hang or a crash is a
// finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fixed_dictionary.h"
#include "run/conversion_run.h"
#include "run/work_buffers.h"
#include "scratch_directory.h"

namespace {

struct harness {
    std::filesystem::path dir;
    trimbora::run::work_buffers buffers;
    bool allocated = false;
    std::FILE* console = nullptr;
};

void write_file(const char* name, const void* data, std::size_t size) {
    std::FILE* file = std::fopen(name, "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::perror(name);
        std::abort();
    }
}

// Once per process: a private working directory holding the dictionary, so parallel fuzzing
// jobs never share files. Corpus and artifact paths given to the fuzzer must be absolute.
harness& set_up() {
    static harness h = [] {
        harness made;
        made.dir = trimbora::fuzzing::make_scratch_directory("trimbora-fuzz", true);
        const std::string dictionary = trimbora::fuzzing::fixed_dictionary;
        write_file("segykeyw.ord", dictionary.data(), dictionary.size());
        made.allocated = trimbora::run::allocate_work_buffers(made.buffers);
        made.console = std::fopen("/dev/null", "w");
        if (!made.console) std::abort();
        return made;
    }();
    return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    harness& h = set_up();
    write_file("1001.dat", data, size);
    const char* const argv[] = {"trimbora", "1001", "1", nullptr};
    trimbora::run::run_conversion(3, argv, h.allocated ? &h.buffers : nullptr, h.console);
    return 0;
}
