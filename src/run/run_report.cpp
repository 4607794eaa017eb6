#include "run/run_report.h"

#include "platform/files.h"

namespace trimbora::run {

void print_run_summary(std::FILE* stream, const run_report& report, int status) {
    std::fprintf(stream,
                 "trimbora: %u converted, %u cut short, %u missing, %u skipped with no trace; "
                 "%llu traces written",
                 report.files_converted, report.files_cut_short, report.files_missing,
                 report.files_skipped, static_cast<unsigned long long>(report.traces_written));
    std::uint64_t size = 0;
    if (report.output_opened && platform::file_size(report.output_name, size))
        std::fprintf(stream, " to %s (%llu bytes)", report.output_name.c_str(),
                     static_cast<unsigned long long>(size));
    else if (!report.output_name.empty())
        std::fprintf(stream, "; %s not written", report.output_name.c_str());
    std::fprintf(stream, "; status %d\n", status);
}

}  // namespace trimbora::run
