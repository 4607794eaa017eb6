#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "seg2/file_sequence.h"
#include "suggestion/survey_report.h"
#include "survey/survey_walk.h"
#include "survey/walk_storage.h"

namespace trimbora::suggestion {

// Reads every file of the sequence as a conversion reads it, strings, samples and all, and carries
// out every string with `report.table` when it has a dictionary, keeping the headers as the
// converter keeps them, so that each trace's header is the one a conversion would write.
// `on_problem` hears of each file the conversion would not read whole, as it is met.
void scan_survey(survey_report& report, const seg2::sequence_names& names,
                 const seg2::file_sequence& sequence, const survey::walk_storage& buffers,
                 const std::function<void(const file_problem&)>& on_problem);

// The same over a list of files, each with the number a conversion gives it.
void scan_files(survey_report& report, const std::vector<survey::listed_file>& files,
                const survey::walk_storage& buffers,
                const std::function<void(const file_problem&)>& on_problem);

struct scan_state;

// The scan as a second listener of another program's walk: each event handed on here gathers the
// facts of what that walk reads into `report`, whose table must be the walk's dictionary.
// Problems are left to the walk's own listener; finish() once the last walk has ended.
struct scan_listener {
    explicit scan_listener(survey_report& report);
    ~scan_listener();
    scan_listener(const scan_listener&) = delete;
    scan_listener& operator=(const scan_listener&) = delete;

    void file_begins(const survey::file_place& place);
    void file_missing(const survey::missing_file& missing);
    void string_read(const survey::string_read& read);
    void keyword_applied(const keywords::keyword_event& event);
    void file_start_kept();
    void trace_begins();
    void trace_described(const survey::described_trace& described);
    void reel_header_ready(const survey::reel_ready& ready);
    void trace_finished(const survey::finished_trace& trace);
    void file_cut_short(const survey::cut_short_file& cut);
    void data_format_unknown(const survey::unknown_data_format& unknown);
    void run_stopped(const survey::run_stop& stop);
    void file_ended(const survey::file_end& end);
    void finish();

    std::function<void(const file_problem&)> ignore_problem = [](const file_problem&) {};
    std::unique_ptr<scan_state> state;
};

}  // namespace trimbora::suggestion
