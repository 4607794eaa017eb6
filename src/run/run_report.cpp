#include "run/run_report.h"

#include <sys/stat.h>

namespace trimbora::run {

void print_run_summary(std::FILE* stream, const run_report& report, int status) {
    std::fprintf(stream,
                 "trimbora: %u converted, %u cut short, %u missing, %u skipped with no trace; "
                 "%llu traces written",
                 report.files_converted, report.files_cut_short, report.files_missing,
                 report.files_skipped, static_cast<unsigned long long>(report.traces_written));
    struct stat output {};
    if (report.output_opened && ::stat(report.output_name.c_str(), &output) == 0)
        std::fprintf(stream, " to %s (%lld bytes)", report.output_name.c_str(),
                     static_cast<long long>(output.st_size));
    else if (!report.output_name.empty())
        std::fprintf(stream, "; %s not written", report.output_name.c_str());
    std::fprintf(stream, "; status %d\n", status);
}

}  // namespace trimbora::run
