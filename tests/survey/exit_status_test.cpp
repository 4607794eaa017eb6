// How a run ends decides what becomes of its output, whatever status the end shares with others.
#include "survey/exit_status.h"

#include <gtest/gtest.h>

#include <set>

namespace trimbora::survey {
namespace {

TEST(KeepsOutput, KeepsWhatWasWrittenAfterEveryInputFaultAndRemovesItAfterEveryFailure) {
    const struct {
        run_end end;
        bool kept;
    } cases[] = {
        {run_end::completed, true},
        {run_end::nothing_converted, true},
        // A fault of an input stops the files; every record before it is whole.
        {run_end::not_seg2, true},
        {run_end::too_many_traces, true},
        {run_end::negative_trace_count, true},
        {run_end::bad_trace_block_id, true},
        {run_end::too_many_samples, true},
        // Nothing of the survey was converted, or the output itself failed.
        {run_end::usage, false},
        {run_end::invalid_name, false},
        {run_end::sequence_too_long, false},
        {run_end::output_open_failed, false},
        {run_end::dictionary_missing, false},
        {run_end::too_many_parameters, false},
        {run_end::write_failed, false},
        {run_end::close_failed, false},
        {run_end::out_of_memory, false},
    };
    std::set<int> covered;
    for (const auto& c : cases) {
        EXPECT_EQ(keeps_output(c.end), c.kept) << static_cast<int>(c.end);
        covered.insert(static_cast<int>(c.end));
    }
    // Every end, the last of the enumeration included.
    EXPECT_EQ(covered.size(), static_cast<std::size_t>(run_end::out_of_memory) + 1);
    EXPECT_EQ(*covered.rbegin(), static_cast<int>(run_end::out_of_memory));
}

}  // namespace
}  // namespace trimbora::survey
