// libFuzzer target: the trimbora-strings report of a fuzzed survey read with a fuzzed dictionary,
// checked against a real conversion of it. The input is the dictionary's text up to its first zero
// byte, then the bytes of a SEG-2 file, written as 1001.dat and 1003.dat with 1002.dat missing.
// Every report, its records, its warnings and its suggested dictionary are made; then the
// converter runs in process on the same files and dictionary, and the traces its output holds and
// its status must be what the report predicts. A disagreement, a sanitizer report, a hang or a
// crash is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "findings/dictionary_findings.h"
#include "keywords/dictionary.h"
#include "keywords/dictionary_error.h"
#include "run/conversion_run.h"
#include "run/work_buffers.h"
#include "scratch_directory.h"
#include "seg2/file_sequence.h"
#include "strings/report.h"
#include "strings/warnings.h"
#include "suggestion/default_dictionary.h"
#include "suggestion/suggest.h"
#include "suggestion/survey_scan.h"

namespace {

namespace strings = trimbora::strings;
namespace suggestion = trimbora::suggestion;
namespace survey = trimbora::survey;

struct harness {
    std::filesystem::path dir;
    survey::walk_storage buffers;
    trimbora::run::work_buffers conversion_buffers;
    std::FILE* sink = nullptr;
};

// Once per process: a private working directory, so parallel fuzzing jobs never share files.
harness& set_up() {
    static harness h = [] {
        harness made;
        made.dir = trimbora::fuzzing::make_scratch_directory("trimbora-strings-fuzz", true);
        made.sink = std::fopen("/dev/null", "w");
        if (!made.sink || !survey::allocate_walk_storage(made.buffers) ||
            !trimbora::run::allocate_work_buffers(made.conversion_buffers))
            std::abort();
        return made;
    }();
    return h;
}

void write_file(const char* name, std::string_view bytes) {
    std::FILE* file = std::fopen(name, "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0) {
        std::perror(name);
        std::abort();
    }
}

// The whole traces of a SEG-Y file the converter wrote: the reel header, then per trace its
// header, whose bytes 115-116 count its 4-byte samples.
std::uint64_t traces_in(const char* name) {
    std::FILE* file = std::fopen(name, "rb");
    if (!file) return 0;
    std::uint64_t traces = 0;
    if (std::fseek(file, 3600, SEEK_SET) == 0) {
        unsigned char header[240];
        while (std::fread(header, 1, sizeof header, file) == sizeof header) {
            const long samples = header[114] | header[115] << 8;
            if (std::fseek(file, 4 * samples, SEEK_CUR) != 0) break;
            ++traces;
        }
    }
    std::fclose(file);
    return traces;
}

[[noreturn]] void disagree(const char* what, long long predicted, long long converted) {
    std::fprintf(stderr, "trimbora-strings predicts %s %lld, the conversion gives %lld\n", what,
                 predicted, converted);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    harness& h = set_up();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t end_of_dictionary = input.find('\0');
    if (end_of_dictionary == std::string_view::npos) return 0;
    const std::string_view dictionary = input.substr(0, end_of_dictionary);
    const std::string_view file = input.substr(end_of_dictionary + 1);
    write_file("1001.dat", file);
    write_file("1003.dat", file);
    write_file("segykeyw.ord", dictionary);

    strings::survey_report report;
    report.dictionary_name = "fuzzed";
    // Read as the converter reads it, its lines checked as they load: UTF-16 text is refused
    // (status 7) before any line is looked at, too many parameters (status 9) at its line; either
    // way the report is an inventory.
    trimbora::findings::dictionary_check check;
    bool utf16 = false;
    try {
        report.table = trimbora::keywords::load_keyword_table(
            "segykeyw.ord", [&](const trimbora::keywords::dictionary_line_view& line,
                                const trimbora::keywords::keyword_entry& row) {
                trimbora::findings::check_dictionary_line(check, line, row);
            });
        report.has_dictionary = true;
    } catch (const trimbora::keywords::dictionary_error& error) {
        utf16 = error.fault == trimbora::keywords::dictionary_fault::utf16;
    }
    const auto names = trimbora::seg2::split_first_name("1001");
    const auto sequence = trimbora::seg2::derive_file_sequence(names.first_number, "3");
    suggestion::scan_survey(
        report, names, sequence, h.buffers,
        [&](const strings::file_problem& p) { strings::print_file_problem(h.sink, p); });
    const auto warnings = strings::survey_warnings(report, check);
    strings::print_report(h.sink, report, warnings);
    strings::print_report_csv(h.sink, report, warnings);
    suggestion::print_suggestion(h.sink, report, suggestion::default_dictionary_text);

    // The conversion of the same survey; an output left by an earlier input must not count.
    std::remove("1001.sgy");
    const char* const argv[] = {"trimbora", "1001", "3", nullptr};
    const int status = trimbora::run::run_conversion(3, argv, &h.conversion_buffers, h.sink);
    // A dictionary the converter refuses is named in the report, which is then an inventory.
    if (!report.has_dictionary) {
        const int refused = utf16 ? 7 : 9;
        if (status != refused) disagree("the refused dictionary's status", refused, status);
        return 0;
    }
    if (status != report.conversion_status)
        disagree("the status", report.conversion_status, status);
    const std::uint64_t written = traces_in("1001.sgy");
    if (written != report.traces_written)
        disagree("the traces written", static_cast<long long>(report.traces_written),
                 static_cast<long long>(written));
    return 0;
}
