// libFuzzer target: trimbora-look's reading of one fuzzed SEG-Y file, its QC over every record
// it finds, then each record drawn with its QC marks on a tiny picture (one pixel per trace, 50
// for the time axis, on some inputs cut at a time) that is not written out.
// A refused file is a normal return; a sanitizer report, a hang or a crash is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "picture/draw_record.h"
#include "picture/qc_marks.h"
#include "picture/read_records.h"
#include "picture/record_checks.h"
#include "picture/title.h"
#include "scratch_directory.h"
#include "segy/segy_reader.h"

namespace {

// Once per process: a private file name, so parallel fuzzing jobs never share files.
const std::string& input_name() {
    static const std::string name =
        (trimbora::fuzzing::make_scratch_directory("trimbora-look-fuzz", false) / "input.sgy")
            .string();
    return name;
}

}  // namespace

// fontconfig, under cairo's text, keeps what it has loaded for the process and frees it only at
// its own teardown: not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trimbora;
    const std::string& name = input_name();
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::perror(name.c_str());
        std::abort();
    }
    look::file_records found;
    segy::segy_reader reader;
    try {
        found = look::read_records(name, {});
        segy::open_segy(reader, name);
    } catch (const segy::read_error&) {
        return 0;
    }
    look::display_options tiny;
    tiny.trace_width = 1;
    tiny.plot_height = 50;
    // A small sample limit, so that envelopes are drawn and records left unmeasured too.
    const std::size_t limit = size % 3 == 0 ? 64 : look::record_sample_limit;
    const look::file_check checks = look::check_records(reader, found.records, {}, limit);
    const double until_ms = size % 5 == 0 ? static_cast<double>(size % 700) - 100 : tiny.until_ms;
    for (std::size_t n = 0; n < found.records.size(); ++n) {
        look::record& r = found.records[n];
        look::display_options options = tiny;
        options.until_ms = look::drawn_limit_ms(r, until_ms);
        look::read_samples(reader, r, limit, options.until_ms);
        const look::record_marks marks{look::trace_marks(r, checks.records[n]),
                                       look::qc_legend(r, checks.records[n], checks.line_faults)};
        look::draw_record(r, look::record_title("input.sgy", r), options, marks);
        look::release_samples(r);
    }
    return 0;
}
