#pragma once

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keywords/apply_keyword_string.h"
#include "keywords/keyword_table.h"
#include "seg2/file_sequence.h"
#include "seg2/format_error.h"
#include "seg2/seg2_reader.h"
#include "segy/finish_trace.h"
#include "segy/header_record.h"
#include "survey/exit_status.h"
#include "survey/walk_events.h"

// The one walk through a survey: its files in turn, each file's strings then per trace
// its strings and samples, the header resets per file and per trace, trace completion and the reel
// header's fixed fields, shot numbering, and what every fault means for a conversion. An observer
// (the converter writing the output, trimbora-strings recording) hears of each step:
//
//   void file_begins(const file_place&);         the trace header is cleared
//   void file_missing(const missing_file&);      the file is skipped
//   void string_read(const string_read&);        then keyword_applied per row event
//   void keyword_applied(const keywords::keyword_event&);
//   void file_start_kept();                      each trace of the file starts from here
//   void trace_begins();                         trace bytes 1-140 back to the file's start
//   void trace_described(const described_trace&);  its strings come next
//   std::uint32_t* samples_place(std::uint32_t count);  where a written trace is decoded, or null
//   void reel_header_ready(const reel_ready&);   before the first trace written
//   void trace_finished(const finished_trace&);
//   void file_cut_short(const cut_short_file&);  the rest of the file is skipped
//   void data_format_unknown(const unknown_data_format&);  the rest of the file is skipped
//   bool run_stopped(const run_stop&);           true: read on, nothing more is written
//   void file_ended(const file_end&);            after every opened file
namespace trimbora::survey {

// A file of a listed survey and the number it takes (trace bytes 9-12 where no string sets one).
struct listed_file {
    std::string name;
    std::int16_t number = 0;
};

struct survey_plan {
    // Null: the numbered sequence of `names` and `sequence`, each name made as its turn comes, so
    // that a sequence of 32767 files holds one name at a time.
    const std::vector<listed_file>* files = nullptr;
    seg2::sequence_names names;
    seg2::file_sequence sequence;
    std::int16_t first_shot_number = 1;
    // Null: strings are read and reported, not carried out.
    const keywords::keyword_table* dictionary = nullptr;
    // False: trace headers are completed, samples decoded but left unscaled.
    bool convert_samples = true;
};

// The caller's buffers, kept for every file: input seg2::input_buffer_size bytes, trace_pointers
// seg2::max_traces, raw seg2::raw_buffer_size bytes, samples seg2::max_samples.
struct walk_buffers {
    unsigned char* input;
    std::uint32_t* trace_pointers;
    unsigned char* raw;
    std::uint32_t* samples;
};

struct walk_result {
    run_end end = run_end::completed;  // completed, nothing_converted or a stopping fault
    std::uint64_t traces_written = 0;  // by the conversion
    std::optional<seg2::format_error> stop;
};

// Everything that lives from one file or trace to the next.
struct walk_state {
    walk_state(const survey_plan& walked, const walk_buffers& buffers)
        : plan(walked),
          samples(buffers.samples),
          reader(buffers.input, seg2::input_buffer_size, buffers.trace_pointers, buffers.raw),
          shot_number(walked.first_shot_number) {
        if (walked.dictionary) effects = keywords::make_effect_memory();
    }

    const survey_plan& plan;
    std::uint32_t* samples;
    seg2::seg2_reader reader;
    segy::headers headers;
    keywords::effect_memory effects;
    segy::file_trace_start file_start;
    std::string file_name;
    std::int16_t file_number = 0;
    std::int16_t shot_number;
    std::int32_t trace = 0;  // from 1; 0 in the file's own block
    file_part part = file_part::file_descriptor;
    seg2::other_case_index other_cases;  // read at the first missing file
    bool reel_written = false;
    bool stopped = false;
    std::uint64_t traces_written = 0;
    std::uint64_t file_traces_written = 0;
    walk_result result;
};

template <typename Observer>
void walk_string(walk_state& walk, Observer& observer, std::string_view text) {
    observer.string_read(
        string_read{walk.file_name, walk.trace, text, !walk.stopped, walk.reel_written});
    if (!walk.plan.dictionary) return;
    keywords::apply_keyword_string(
        *walk.plan.dictionary, walk.effects, text, walk.headers,
        [&](const keywords::keyword_event& event) { observer.keyword_applied(event); });
}

// True when every trace of the file was read.
template <typename Observer>
bool walk_traces(walk_state& walk, Observer& observer) {
    seg2::seg2_reader& reader = walk.reader;
    const auto on_string = [&](std::string_view text) { walk_string(walk, observer, text); };
    for (;;) {
        segy::start_trace(walk.headers.trace, walk.file_start);
        observer.trace_begins();
        walk.part = file_part::trace_descriptor;
        walk.trace = seg2::next_trace_number(reader);
        const seg2::trace_step step = seg2::read_next_trace_descriptor(reader);
        if (step == seg2::trace_step::no_more_traces) return true;
        if (step == seg2::trace_step::unknown_data_format) {
            observer.data_format_unknown(unknown_data_format{
                walk.file_name, walk.file_number, walk.trace, reader.trace.data_format_code});
            return false;
        }
        const std::uint32_t sample_count = reader.trace.sample_count;
        observer.trace_described(described_trace{walk.file_name, walk.trace, sample_count,
                                                 reader.trace.data_format_code});
        segy::set_sample_count(walk.headers.trace, sample_count);
        walk.part = file_part::trace_strings;
        seg2::read_trace_strings(reader, on_string);

        walk.part = file_part::trace_data;
        const bool by_conversion = !walk.stopped;
        // Once the reel header is out, the observer may lend the place the samples go to.
        std::uint32_t* samples = walk.samples;
        if (by_conversion && walk.reel_written) {
            if (std::uint32_t* place = observer.samples_place(sample_count)) samples = place;
        }
        seg2::read_trace_samples(reader, samples);

        const segy::trace_header written =
            segy::finish_trace(walk.headers.trace, walk.plan.convert_samples ? samples : nullptr,
                               sample_count, walk.file_number, walk.shot_number);
        if (by_conversion && !walk.reel_written) {
            segy::set_reel_fixed_fields(walk.headers.reel, written, reader.file.trace_count,
                                        sample_count);
            observer.reel_header_ready(reel_ready{walk.headers.reel, reader.file.trace_count});
            walk.reel_written = true;
        }
        observer.trace_finished(finished_trace{walk.file_name, walk.file_number, walk.trace,
                                               sample_count, walk.headers.trace, written, samples,
                                               by_conversion});
        if (by_conversion) {
            ++walk.traces_written;
            ++walk.file_traces_written;
        }
    }
}

// False when the walk ends here: the run stopped and the observer does not read on.
template <typename Observer>
bool walk_file(walk_state& walk, Observer& observer) {
    seg2::seg2_reader& reader = walk.reader;
    walk.trace = 0;
    segy::start_file(walk.headers.trace);
    observer.file_begins(file_place{walk.file_name, walk.file_number});
    if (!seg2::open_seg2_file(reader, walk.file_name)) {
        missing_file missing{
            walk.file_name, walk.file_number, reader.in.open_error, reader.in.not_regular, {}, {}};
        // Another letter case is looked for where the name was made from the first one.
        if (missing.error_number == ENOENT && !walk.plan.files) {
            missing.other_case = seg2::name_in_other_case(walk.other_cases, walk.file_name);
            if (!missing.other_case.empty())
                missing.other_case_first =
                    seg2::first_name_spelled_as(walk.plan.names, missing.other_case);
        }
        observer.file_missing(missing);
        return true;
    }
    walk.file_traces_written = 0;
    bool whole = false;
    bool go_on = true;
    try {
        walk.part = file_part::file_descriptor;
        seg2::read_file_descriptor_block(reader);
        walk.part = file_part::file_strings;
        seg2::read_file_strings(reader,
                                [&](std::string_view text) { walk_string(walk, observer, text); });
        segy::keep_file_start(walk.file_start, walk.headers.trace);
        observer.file_start_kept();
        whole = walk_traces(walk, observer);
    } catch (const seg2::cut_short& cut) {
        observer.file_cut_short(cut_short_file{walk.file_name, walk.file_number, walk.trace,
                                               walk.part, cut.needed_offset, reader.in.size});
    } catch (const seg2::format_error& error) {
        const run_stop stop{walk.file_name, walk.file_number, walk.trace,          walk.part,
                            error,          reader.in.size,   end_of(error.fault), !walk.stopped};
        if (!walk.stopped) {
            walk.result.end = stop.end;
            walk.result.stop = error;
            walk.stopped = true;
        }
        go_on = observer.run_stopped(stop);
    } catch (...) {
        // The observer's own failure (a write) ends the walk; the file still counts by what came
        // of it.
        seg2::close_seg2_file(reader);
        observer.file_ended(
            file_end{walk.file_name, walk.file_number, walk.file_traces_written, false});
        throw;
    }
    seg2::close_seg2_file(reader);
    observer.file_ended(
        file_end{walk.file_name, walk.file_number, walk.file_traces_written, whole});
    // Every file that wrote a trace is a shot of its own, however its reading ended.
    if (walk.file_traces_written > 0)
        walk.shot_number = static_cast<std::int16_t>(walk.shot_number + 1);
    return go_on;
}

// Walks every file of the plan: its list, else its numbered sequence.
template <typename Observer>
walk_result walk_survey(const survey_plan& plan, const walk_buffers& buffers, Observer& observer) {
    walk_state walk(plan, buffers);
    if (plan.files) {
        for (const listed_file& file : *plan.files) {
            walk.file_name = file.name;
            walk.file_number = file.number;
            if (!walk_file(walk, observer)) break;
        }
    } else {
        for (std::int32_t number = plan.sequence.first_number;
             number <= plan.sequence.last_file_number; ++number) {
            walk.file_number = static_cast<std::int16_t>(number);
            walk.file_name = seg2::build_input_name(plan.names, number);
            if (!walk_file(walk, observer)) break;
        }
    }
    walk.result.traces_written = walk.traces_written;
    if (!walk.stopped && walk.traces_written == 0) walk.result.end = run_end::nothing_converted;
    return walk.result;
}

}  // namespace trimbora::survey
