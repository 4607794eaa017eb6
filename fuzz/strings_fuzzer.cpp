// libFuzzer target: the trimbora-strings report of one fuzzed SEG-2 file read with a fuzzed
// dictionary. The input is the dictionary's text up to its first zero byte, then the file's
// bytes. Every report, its records, its warnings and its suggested dictionary are made; a
// sanitizer report, a hang or a crash is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "keywords/dictionary.h"
#include "keywords/dictionary_error.h"
#include "scratch_directory.h"
#include "seg2/file_sequence.h"
#include "strings/default_dictionary.h"
#include "strings/report.h"
#include "strings/suggest.h"
#include "strings/survey_scan.h"
#include "strings/warnings.h"

namespace {

namespace strings = trimbora::strings;

struct harness {
    std::filesystem::path dir;
    strings::scan_buffers buffers;
    std::FILE* sink = nullptr;
};

// Once per process: a private working directory, so parallel fuzzing jobs never share files.
harness& set_up() {
    static harness h = [] {
        harness made;
        made.dir = trimbora::fuzzing::make_scratch_directory("trimbora-strings-fuzz", true);
        made.sink = std::fopen("/dev/null", "w");
        if (!made.sink || !strings::allocate_scan_buffers(made.buffers)) std::abort();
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    harness& h = set_up();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t end_of_dictionary = input.find('\0');
    if (end_of_dictionary == std::string_view::npos) return 0;
    const std::string_view dictionary = input.substr(0, end_of_dictionary);
    write_file("1001.dat", input.substr(end_of_dictionary + 1));

    strings::survey_report report;
    report.dictionary_name = "fuzzed";
    const auto lines = trimbora::keywords::split_dictionary_lines(dictionary);
    try {
        report.table = trimbora::keywords::parse_keyword_table(dictionary);
        report.has_dictionary = true;
    } catch (const trimbora::keywords::dictionary_error&) {
        // Too many parameters: the report is an inventory.
    }
    const auto names = trimbora::seg2::split_first_name("1001");
    const auto sequence = trimbora::seg2::derive_file_sequence(names.first_number, "1");
    strings::scan_survey(report, names, sequence, h.buffers, [&](const strings::file_problem& p) {
        strings::print_file_problem(h.sink, p);
    });
    const auto warnings = strings::survey_warnings(report, lines);
    strings::print_report(h.sink, report, warnings);
    strings::print_report_csv(h.sink, report, warnings);
    strings::print_suggestion(h.sink, report, strings::default_dictionary_text);
    return 0;
}
