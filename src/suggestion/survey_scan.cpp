/*
 * Fills a survey report from the events of a walk over the survey's files. Each string is filed
 * under its keyword, then the row events that follow it are counted and, for a keyword's first
 * occurrence, its stored values are recorded. Those values wait in pending lists until their
 * header is finished, when their place and content in the output are noted, or until it is clear
 * that they will not go out, when the reason is. One scan_state carries this between events, so
 * they must come in walk order, with finish_scan last. The walk is started here, or run elsewhere
 * and passed on through scan_listener.
 */
#include "suggestion/survey_scan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "findings/file_facts.h"
#include "keywords/token_scanner.h"
#include "seg2/decode_samples.h"
#include "seg2/format_error.h"
#include "segy/header_record.h"
#include "segy/positions.h"
#include "suggestion/field_names.h"
#include "suggestion/header_writers.h"
#include "suggestion/keyword_inventory.h"
#include "survey/survey_walk.h"
#include "words/reasons.h"

namespace trimbora::suggestion {

using findings::begin_file_facts;
using findings::note_row_facts;
using findings::note_trace_facts;
using findings::note_value_counts;
using findings::swallow_check;
using keywords::header_part;

namespace {

constexpr std::uint64_t reel_bytes = segy::reel_header::byte_count;
constexpr std::uint64_t trace_header_bytes = segy::trace_header::byte_count;

// A first occurrence's stored value waiting for the header it goes out with.
struct pending_store {
    std::uint16_t keyword;
    // An index into the keyword's first_stores, not a pointer, because that list can still grow
    // and move its elements while this waits.
    std::size_t store;
};

}  // namespace

// The state shared by the event handlers. The report and the callback are held by reference and
// must outlive it.
struct scan_state {
    scan_state(survey_report& r, const std::function<void(const file_problem&)>& p)
        : report(r), on_problem(p) {}
    survey_report& report;
    const std::function<void(const file_problem&)>& on_problem;
    header_writers writers;
    findings::conversion_watch watch;  // the converter's own watch, on what a conversion writes
    std::string file_name;
    bool reel_written = false;
    bool file_read = true;  // false once a fault of its descriptor block left nothing of it read
    std::uint64_t file_serial = 0;
    std::uint64_t trace_serial = 0;
    std::int32_t trace_in_file = 0;
    std::uint32_t string_serial = 0;
    // Also the offset in the output at which the next trace header will start.
    std::uint64_t output_size = 0;  // bytes a conversion has written so far
    std::vector<pending_store> pending_trace;
    std::vector<pending_store> pending_reel;
    // The string being carried out.
    std::string_view text;
    std::string_view keyword;
    std::uint16_t id = unlisted_keyword;
    swallow_check swallow;  // the current string's rows, for the swallowed-keyword warning
    bool first = false;
    bool repeated = false;  // the same as its keyword's last string: it meets the same rows
    bool by_conversion = true;
};

namespace {

void add_trap(survey_report& report, std::size_t row_index, std::uint16_t keyword) {
    // One entry per pair of row and keyword, counting its strings. Once the cap is reached new
    // pairs are dropped but known ones go on counting, so the search comes before the size test.
    for (prefix_trap& trap : report.traps) {
        if (trap.row_index == row_index && trap.keyword == keyword) {
            ++trap.strings;
            return;
        }
    }
    if (report.traps.size() < prefix_trap_cap) report.traps.push_back({row_index, keyword, 1});
}

void on_row_met(scan_state& scan, const keywords::keyword_event& event) {
    survey_report& report = scan.report;
    const std::uint16_t id = scan.id;
    const std::string_view keyword = scan.keyword;
    const bool first = scan.first;
    const keywords::keyword_entry& row = *event.row;
    row_record& counted = report.rows[event.row_index];
    ++counted.met;
    note_row_facts(report, event, scan.file_name, scan.trace_in_file, !scan.reel_written);
    if (row.function_code == 5)
        counted.most_values = std::max(counted.most_values, std::size_t{event.effect->values_read});
    // A row that stores nothing meets longer keywords harmlessly. A row's name begins the string,
    // so it is the keyword exactly when it is as long.
    if (row.function_code != 0 && row.name.size() != keyword.size() && id != unlisted_keyword)
        add_trap(report, event.row_index, id);
    keyword_record* record = id == unlisted_keyword ? nullptr : &report.keywords[id];
    // `first` implies a listed keyword, because on_string clears it before returning early for an
    // unlisted one, so `record` is not null here.
    if (first) record->first_rows.push_back(event.row_index);
    for (std::size_t i = 0; i < event.effect->count; ++i) {
        const keywords::stored_value& stored = event.effect->stored[i];
        const bool reel = stored.header == header_part::reel;
        // A reel value read after the reel header went out changes nothing in the output, so it
        // must not count as the last writer of its words.
        if (!(reel && scan.reel_written)) note_write(scan.writers, stored, id, scan.string_serial);
        if (!first) continue;
        first_store store;
        store.row_index = event.row_index;
        store.stored = stored;
        // Compared later with the last writer of each word, to tell whether another string wrote
        // over the value.
        store.string_serial = scan.string_serial;
        // A copy of at most 80 characters, the width note_where_store_landed reads back from the
        // header.
        if (stored.form == keywords::value_form::text)
            store.stored_text =
                printable(event.text.substr(0, std::min<std::size_t>(80, event.text.size())));
        // The first obstacle found decides the fate; a value with none is queued for its header.
        // The index queued is the list's size before the push_back below: with two stores already
        // held it is 2, the place the new one takes.
        if (!scan.by_conversion)
            store.fate = "not in the output: a conversion stops before it";
        else if (reel && scan.reel_written)
            store.fate = "not in the output: the reel header went out with the first trace";
        else
            (reel ? scan.pending_reel : scan.pending_trace)
                .push_back({id, record->first_stores.size()});
        record->first_stores.push_back(std::move(store));
    }
}

// A string's row events have all arrived once the next string is read, or the walk ends.
void finish_swallow_check(scan_state& scan) {
    if (scan.id != unlisted_keyword) scan.swallow.finish(scan.report.keywords[scan.id]);
    scan.swallow = swallow_check{};
}

void on_string(scan_state& scan, const survey::string_read& read) {
    // Must come before scan.id changes, as it hands the previous string's rows to the previous
    // string's keyword.
    finish_swallow_check(scan);
    survey_report& report = scan.report;
    ++report.strings;
    ++scan.string_serial;
    scan.text = read.text;
    scan.by_conversion = read.by_conversion;
    scan.reel_written = read.reel_out;
    scan.keyword = keyword_of(read.text);
    const std::uint16_t previous = scan.id;
    // The keyword that came after the previous one last time is offered as a guess for this one.
    // If the previous string was unlisted, or there was none, 0 is offered.
    const std::uint16_t guess =
        previous == unlisted_keyword ? 0 : report.keywords[previous].followed_by;
    scan.id = find_or_add_keyword(report, scan.keyword, guess);
    // Indexed again instead of held as a reference across find_or_add_keyword, which can add a
    // record to the list.
    if (previous != unlisted_keyword) report.keywords[previous].followed_by = scan.id;
    scan.first = false;
    scan.repeated = false;
    if (scan.id == unlisted_keyword) return;
    keyword_record& record = report.keywords[scan.id];
    const descriptor_block where =
        read.trace == 0 ? descriptor_block::file : descriptor_block::trace;
    scan.repeated = !count_occurrence(record, where, scan.file_serial, scan.trace_serial, read.text,
                                      scan.file_name, read.trace);
    if (!scan.repeated) note_value_counts(record, read.text);
    scan.first = record.strings == 1;
}

void on_keyword_event(scan_state& scan, const keywords::keyword_event& event) {
    if (event.row) {
        scan.swallow.met(event, scan.keyword);
        return on_row_met(scan, event);
    }
    if (scan.id == unlisted_keyword) return;
    keyword_record& record = scan.report.keywords[scan.id];
    // The post-increment makes this true for the first unmatched string alone; its text is copied
    // because scan.text is only a view.
    if (record.unmatched++ == 0) record.first_unmatched = std::string(scan.text);
}

// Whether the stored value's words were last written by its own string.
const word_writers* overwriter(const scan_state& scan, const first_store& store) {
    // Bytes and words count from 1. A 2-byte value at byte 117 covers word (117 + 1) / 2 = 59; a
    // 4-byte value at byte 181 covers words 91 and 92. One word last written by another string is
    // enough to return its writer.
    const std::size_t first_word = (store.stored.first_byte + 1u) / 2;
    const std::size_t words = (store.stored.byte_count + 1u) / 2;
    for (std::size_t k = first_word; k < first_word + words; ++k) {
        const word_writers& writer = writer_of(scan.writers, store.stored.header, k);
        if (writer.last_string != store.string_serial) return &writer;
    }
    return nullptr;
}

// Whether a later row met by the same string (RECEIVER_LOCATION's second row) changed the value:
// `record` is the header as the strings left it, before completion.
template <typename Record>
void note_same_string_overwrite(const scan_state& scan, first_store& store, const Record& record) {
    const keywords::stored_value& stored = store.stored;
    // note_where_store_landed must have run first: an overwrite by another string that it noted
    // keeps its keyword here. Texts are not compared.
    if (store.written_over || stored.form == keywords::value_form::text) return;
    const std::size_t word = (stored.first_byte + 1u) / 2;
    // Both sides are cut to the same unsigned width, so a 2-byte -1 compares as 65535 on either
    // side and sign extension cannot make equal values differ.
    const std::uint32_t left = stored.byte_count == 2
                                   ? static_cast<std::uint16_t>(record.word(word))
                                   : record.bits32(word);
    const std::uint32_t own = stored.byte_count == 2 ? static_cast<std::uint16_t>(stored.value)
                                                     : static_cast<std::uint32_t>(stored.value);
    if (left == own) return;
    store.written_over = true;
    store.written_over_by = writer_of(scan.writers, stored.header, word).last_keyword;
}

template <typename Record>
void note_where_store_landed(scan_state& scan, first_store& store, const Record& record,
                             std::uint64_t record_offset) {
    const keywords::stored_value& stored = store.stored;
    const std::size_t word = (stored.first_byte + 1u) / 2;
    store.landed = true;
    // first_byte counts from 1: a record at offset 1000 with first_byte 117 gives 1000 + 117 - 1 =
    // 1116.
    store.output_offset = record_offset + stored.first_byte - 1u;
    if (stored.form == keywords::value_form::text) {
        const unsigned char* card = record.bytes.data() + stored.first_byte - 1;
        const std::size_t length = std::find(card, card + 80, 0) - card;
        store.output_text =
            printable(std::string_view(reinterpret_cast<const char*>(card), length));
    } else {
        store.output_bits = stored.byte_count == 2 ? static_cast<std::uint16_t>(record.word(word))
                                                   : record.bits32(word);
    }
    if (const word_writers* writer = overwriter(scan, store)) {
        store.written_over = true;
        store.written_over_by = writer->last_keyword;
    }
}

// Place and content come from the header as written, while the completion and same-string checks
// need it as the strings left it. The caller must already have counted the trace in
// traces_written, but not yet moved output_size past it.
void land_trace_stores(scan_state& scan, const segy::trace_header& strings_left,
                       const segy::trace_header& on_disk) {
    for (const pending_store& pending : scan.pending_trace) {
        first_store& store = scan.report.keywords[pending.keyword].first_stores[pending.store];
        note_where_store_landed(scan, store, on_disk, scan.output_size);
        store.output_trace = scan.report.traces_written;
        store.completion = trace_completion(store.stored, strings_left);
        note_same_string_overwrite(scan, store, strings_left);
    }
    scan.pending_trace.clear();
}

void land_reel_stores(scan_state& scan, const segy::reel_header& reel) {
    for (const pending_store& pending : scan.pending_reel) {
        first_store& store = scan.report.keywords[pending.keyword].first_stores[pending.store];
        note_where_store_landed(scan, store, reel, 0);
        store.completion = reel_completion(store.stored);
        // Here there is one record to compare with, the finished reel, so a value that completion
        // changed would look as if a later row of the same string had overwritten it.
        if (store.completion.empty()) note_same_string_overwrite(scan, store, reel);
    }
    scan.pending_reel.clear();
}

void drop_pending(scan_state& scan, std::vector<pending_store>& pending, const std::string& fate) {
    for (const pending_store& p : pending)
        scan.report.keywords[p.keyword].first_stores[p.store].fate = fate;
    pending.clear();
}

file_fault fault_of(seg2::format_fault fault) {
    switch (fault) {
        case seg2::format_fault::not_seg2:
            return file_fault::not_seg2;
        case seg2::format_fault::too_many_traces:
            return file_fault::too_many_traces;
        case seg2::format_fault::negative_trace_count:
            return file_fault::negative_trace_count;
        case seg2::format_fault::bad_trace_block_id:
            return file_fault::bad_trace_block_id;
        case seg2::format_fault::too_many_samples:
            return file_fault::too_many_samples;
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a fault is added without a line above.
    return file_fault::not_seg2;
}

// trimbora-strings' side of the walk: it records, writing nothing.
struct scan_observer {
    scan_state& scan;

    void file_begins(const survey::file_place& place) {
        ++scan.report.files_asked;
        ++scan.file_serial;
        scan.trace_in_file = 0;
        scan.file_read = true;
        scan.file_name = place.name;
        begin_file_facts(scan.report, place.name);
        findings::watch_file_begins(scan.watch);
        // Trace values left from the last file cannot go into a trace of this one. Pending reel
        // values stay, as the reel header can still go out with a trace of a later file.
        drop_pending(scan, scan.pending_trace,
                     "not in the output: no trace of its file was written after it");
        start_file(scan.writers);
    }
    void file_missing(const survey::missing_file& missing) {
        ++scan.report.files_missing;
        // file_begins has already added this file's entry, so this event must follow that one with
        // no other file in between.
        scan.report.files.pop_back();  // facts are kept for the files that open
        scan.on_problem(
            {missing.name, file_fault::missing, 0, 0, words::open_failure_reason(missing)});
    }
    void string_read(const survey::string_read& read) { on_string(scan, read); }
    void keyword_applied(const keywords::keyword_event& event) {
        findings::watch_keyword(scan.watch, event);
        on_keyword_event(scan, event);
    }
    void file_start_kept() {
        keep_file_start(scan.writers);
        findings::watch_file_start_kept(scan.watch);
    }
    void trace_begins() {
        start_trace(scan.writers);
        findings::watch_trace_begins(scan.watch);
    }
    void trace_described(const survey::described_trace& described) {
        scan.trace_in_file = described.trace;
        ++scan.trace_serial;
        ++scan.report.traces_read;
    }
    // Offers no memory for samples; the scan uses their count alone.
    std::uint32_t* samples_place(std::uint32_t) { return nullptr; }
    void reel_header_ready(const survey::reel_ready& ready) {
        collect_overlaps(scan.report, scan.writers, header_part::reel);
        land_reel_stores(scan, ready.reel);
        scan.reel_written = true;
        // The first trace header starts right after the reel, so its offset is the reel's length.
        scan.output_size = reel_bytes;
    }
    void trace_finished(const survey::finished_trace& trace) {
        survey_report& report = scan.report;
        // Collected before the test below, so traces a conversion does not reach are covered too,
        // though they add nothing to the counts of what is written.
        collect_overlaps(report, scan.writers, header_part::trace);
        if (!trace.by_conversion) {
            drop_pending(scan, scan.pending_trace,
                         "not in the output: a conversion stops before its trace");
            return;
        }
        ++report.traces_written;
        land_trace_stores(scan, trace.strings_left, trace.written);
        note_trace_facts(report, trace.written, trace.sample_count);
        findings::watch_trace_written(scan.watch, trace.file_name, trace.written,
                                      trace.sample_count);
        const std::int16_t interval = trace.written.word(segy::pos::trace::sample_interval);
        if (interval == 0) ++report.traces_without_interval;
        if (!report.first_interval_known) {
            report.first_interval_known = true;
            // The header word is signed and the interval is kept unsigned: 40000 reads back as
            // -25536, and the cast gives 40000 again.
            report.first_trace_interval = static_cast<std::uint16_t>(interval);
        }
        // Moved on after land_trace_stores has used it as this header's offset. Each sample takes
        // 4 bytes, so 1000 samples add 4000 to the header's length; the count is widened first so
        // that the product cannot overflow 32 bits.
        scan.output_size += trace_header_bytes + 4u * std::uint64_t{trace.sample_count};
    }
    void file_cut_short(const survey::cut_short_file& cut) {
        scan.on_problem(
            {cut.name, file_fault::cut_short, cut.trace, 0, words::cut_short_reason(cut)});
    }
    void data_format_unknown(const survey::unknown_data_format& unknown) {
        scan.on_problem({unknown.name, file_fault::data_format, unknown.trace, unknown.code,
                         words::data_format_reason(unknown)});
    }
    // Reads on: the report covers every file, and says where a conversion stops.
    bool run_stopped(const survey::run_stop& stop) {
        survey_report& report = scan.report;
        ++report.files_stopping;
        // The name and status are set by the stop a conversion itself would make; other stops are
        // counted and reported through on_problem.
        if (stop.by_conversion) {
            report.first_stopping_file = stop.name;
            report.stopping_status = survey::exit_status(stop.end);
        }
        // Faults of the file descriptor leave nothing of the file read.
        scan.file_read = stop.block != survey::file_part::file_descriptor;
        scan.on_problem({stop.name, fault_of(stop.error.fault), stop.trace, stop.error.detail,
                         words::stop_reason(stop)});
        return true;
    }
    void file_ended(const survey::file_end&) {
        if (scan.file_read) ++scan.report.files_read;
    }
};

}  // namespace

namespace {

// No string follows the last one, so its swallow check is made here, and values still pending will
// meet no header.
void finish_scan(scan_state& scan) {
    finish_swallow_check(scan);
    drop_pending(scan, scan.pending_trace,
                 "not in the output: no trace of its file was written after it");
    drop_pending(scan, scan.pending_reel, "not in the output: no trace was written");
}

void scan_planned(survey_report& report, survey::survey_plan& plan,
                  const survey::walk_storage& buffers,
                  const std::function<void(const file_problem&)>& on_problem) {
    scan_state scan(report, on_problem);
    // on_row_met indexes the counters by row_index, so there must be one for each dictionary row
    // before the walk starts.
    report.rows.reset(report.table.entries.size());
    plan.dictionary = report.has_dictionary ? &report.table : nullptr;
    plan.convert_samples = false;
    scan_observer observer{scan};
    const survey::walk_result walked = survey::walk_survey(plan, survey::lend(buffers), observer);
    report.conversion_status = survey::exit_status(walked.end);
    // The watch's findings are kept only if the walk ended as completed; otherwise the report has
    // the status to tell how a conversion ends.
    if (walked.end == survey::run_end::completed) report.conversion_findings = scan.watch.found;
    finish_scan(scan);
}

}  // namespace

// For a walk run by the caller, which passes its events on in order and then calls finish.
// report.table must be filled before construction, as the row counters are sized from it here.
scan_listener::scan_listener(survey_report& report)
    : state(std::make_unique<scan_state>(report, ignore_problem)) {
    report.rows.reset(report.table.entries.size());
}
// Defaulted here because unique_ptr needs the complete scan_state to delete it.
scan_listener::~scan_listener() = default;

void scan_listener::file_begins(const survey::file_place& place) {
    scan_observer{*state}.file_begins(place);
}
void scan_listener::file_missing(const survey::missing_file& missing) {
    scan_observer{*state}.file_missing(missing);
}
void scan_listener::string_read(const survey::string_read& read) {
    scan_observer{*state}.string_read(read);
}
void scan_listener::keyword_applied(const keywords::keyword_event& event) {
    scan_observer{*state}.keyword_applied(event);
}
void scan_listener::file_start_kept() {
    scan_observer{*state}.file_start_kept();
}
void scan_listener::trace_begins() {
    scan_observer{*state}.trace_begins();
}
void scan_listener::trace_described(const survey::described_trace& described) {
    scan_observer{*state}.trace_described(described);
}
void scan_listener::reel_header_ready(const survey::reel_ready& ready) {
    scan_observer{*state}.reel_header_ready(ready);
}
void scan_listener::trace_finished(const survey::finished_trace& trace) {
    scan_observer{*state}.trace_finished(trace);
}
void scan_listener::file_cut_short(const survey::cut_short_file& cut) {
    scan_observer{*state}.file_cut_short(cut);
}
void scan_listener::data_format_unknown(const survey::unknown_data_format& unknown) {
    scan_observer{*state}.data_format_unknown(unknown);
}
// The observer's answer, to read on, is dropped: whether the walk continues is up to the code that
// runs it.
void scan_listener::run_stopped(const survey::run_stop& stop) {
    scan_observer{*state}.run_stopped(stop);
}
void scan_listener::file_ended(const survey::file_end& end) {
    scan_observer{*state}.file_ended(end);
}
// To be called after the last event; until then the last string's check and the fates of waiting
// values are open.
void scan_listener::finish() {
    finish_scan(*state);
}

void scan_survey(survey_report& report, const seg2::sequence_names& names,
                 const seg2::file_sequence& sequence, const survey::walk_storage& buffers,
                 const std::function<void(const file_problem&)>& on_problem) {
    survey::survey_plan plan;
    plan.names = names;
    plan.sequence = sequence;
    scan_planned(report, plan, buffers, on_problem);
}

void scan_files(survey_report& report, const std::vector<survey::listed_file>& files,
                const survey::walk_storage& buffers,
                const std::function<void(const file_problem&)>& on_problem) {
    survey::survey_plan plan;
    // Held by pointer, so the caller's list must stay in place until the walk ends, which is
    // before this returns.
    plan.files = &files;
    scan_planned(report, plan, buffers, on_problem);
}

}  // namespace trimbora::suggestion
