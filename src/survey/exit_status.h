#pragma once

#include "keywords/dictionary_error.h"
#include "seg2/format_error.h"

// How a conversion ends, and the one table from that to the converter's exit status. The
// converter ends with these statuses; trimbora-strings predicts them from the same table.
namespace trimbora::survey {

enum class run_end {
    completed,
    nothing_converted,  // every file read, no trace written
    usage,              // wrong number of arguments
    invalid_name,       // a first name that fits no sequence
    sequence_too_long,  // a sequence past file number 32767
    output_open_failed,
    dictionary_missing,
    too_many_parameters,  // a dictionary line with more parameters than a function takes
    not_seg2,             // the faults of seg2::format_fault, each stopping the run
    too_many_traces,
    negative_trace_count,
    bad_trace_block_id,
    too_many_samples,
    write_failed,
    close_failed,
    out_of_memory,
};

constexpr int exit_status(run_end end) {
    switch (end) {
        case run_end::completed:
            return 0;
        case run_end::usage:
        case run_end::sequence_too_long:
        case run_end::not_seg2:
        case run_end::too_many_traces:
        case run_end::negative_trace_count:
            return 1;
        case run_end::invalid_name:
            return 2;
        case run_end::output_open_failed:
            return 3;
        case run_end::bad_trace_block_id:
            return 4;
        case run_end::too_many_samples:
            return 5;
        case run_end::write_failed:
            return 6;
        case run_end::dictionary_missing:
            return 7;
        case run_end::nothing_converted:
            return 8;
        case run_end::too_many_parameters:
            return 9;
        case run_end::close_failed:
        case run_end::out_of_memory:
            return -1;
    }
    return 1;
}

// Whether what a run wrote takes the output's name. A run that read its files to the end keeps
// its output (empty when nothing was converted), and so does a stop at an input's fault: every
// record before the fault is whole. A run that could not begin, or whose output failed, leaves
// the file of that name as it was.
constexpr bool keeps_output(run_end end) {
    switch (end) {
        case run_end::completed:
        case run_end::nothing_converted:
        case run_end::not_seg2:
        case run_end::too_many_traces:
        case run_end::negative_trace_count:
        case run_end::bad_trace_block_id:
        case run_end::too_many_samples:
            return true;
        case run_end::usage:
        case run_end::invalid_name:
        case run_end::sequence_too_long:
        case run_end::output_open_failed:
        case run_end::dictionary_missing:
        case run_end::too_many_parameters:
        case run_end::write_failed:
        case run_end::close_failed:
        case run_end::out_of_memory:
            return false;
    }
    return false;
}

// The end a dictionary the converter refuses gives it.
constexpr run_end end_of(keywords::dictionary_fault fault) {
    return fault == keywords::dictionary_fault::too_many_parameters ? run_end::too_many_parameters
                                                                    : run_end::dictionary_missing;
}

// The end a SEG-2 file's fault gives a conversion.
constexpr run_end end_of(seg2::format_fault fault) {
    switch (fault) {
        case seg2::format_fault::not_seg2:
            return run_end::not_seg2;
        case seg2::format_fault::too_many_traces:
            return run_end::too_many_traces;
        case seg2::format_fault::negative_trace_count:
            return run_end::negative_trace_count;
        case seg2::format_fault::bad_trace_block_id:
            return run_end::bad_trace_block_id;
        case seg2::format_fault::too_many_samples:
            return run_end::too_many_samples;
    }
    return run_end::not_seg2;
}

}  // namespace trimbora::survey
