/*
 * Builds the closing line in pieces on one stream: the counts, then the output's size or its fate,
 * then the status. The report is only read; the output's presence and size are looked up on disk
 * at the time of the call.
 */
#include "run/run_report.h"

#include "platform/files.h"

namespace trimbora::run {

void print_run_summary(std::FILE* stream, const run_report& report, int status) {
    std::fprintf(stream,
                 "trimbora: %u converted, %u cut short, %u missing, %u skipped with no trace; "
                 "%llu traces written",
                 report.files_converted, report.files_cut_short, report.files_missing,
                 report.files_skipped, static_cast<unsigned long long>(report.traces_in_output));
    const char* name = report.output_name.c_str();
    std::uint64_t size = 0;
    const bool exists = platform::file_size(report.output_name, size);
    const bool partial = report.output_opened && report.fate == output_fate::partial;
    // A size is given only where the name holds this run's data, whole or partial; an older file
    // left in place gets none.
    if ((report.replaced || partial) && exists)
        std::fprintf(stream, " to %s (%llu bytes)", name, static_cast<unsigned long long>(size));
    // With `replaced` set and no partial output, neither branch prints.
    if (partial) {
        std::fprintf(stream, "; %s holds a partial conversion", name);
    } else if (!report.replaced && !report.output_name.empty()) {
        // A run that did not get as far as opening the output left whatever was there.
        const bool left =
            report.output_opened ? report.fate == output_fate::left_as_it_was : exists;
        std::fprintf(stream, "; %s %s", name, left ? "left as it was" : "not written");
        if (!report.kept_in.empty())
            std::fprintf(stream, ", the conversion kept in %s", report.kept_in.c_str());
    }
    std::fprintf(stream, "; status %d\n", status);
}

}  // namespace trimbora::run
