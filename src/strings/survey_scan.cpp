/*
 * Walks a numbered run of SEG-2 files as a conversion would, applying their strings to real
 * headers, and records in the report what the strings held and what became of the values.
 * scan_survey calls read_file per number, which takes the file block and then, through
 * read_traces, each trace's strings and samples before write_trace. One scan_state carries the
 * reader, headers, writers and counters throughout. Values from a keyword's first string wait in
 * pending lists until their header is complete, then land or are given a fate. Headers and writers
 * must be started and kept in step.
 */
#include "strings/survey_scan.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "keywords/apply_keyword_string.h"
#include "keywords/token_scanner.h"
#include "seg2/decode_samples.h"
#include "seg2/format_error.h"
#include "seg2/seg2_reader.h"
#include "segy/finish_trace.h"
#include "segy/header_record.h"
#include "segy/positions.h"
#include "strings/field_names.h"
#include "strings/file_facts.h"
#include "strings/header_writers.h"
#include "strings/keyword_inventory.h"

namespace trimbora::strings {

using keywords::header_part;

namespace {

constexpr std::uint64_t reel_bytes = segy::reel_header::byte_count;
constexpr std::uint64_t trace_header_bytes = segy::trace_header::byte_count;

// A first occurrence's stored value waiting for the header it goes out with.
struct pending_store {
    // Both members are indices and not pointers, because the keywords and their first_stores grow
    // while a value waits, and growth can move the elements.
    std::uint16_t keyword;
    std::size_t store;
};

// Holds all that passes from one string, trace or file to the next. The report, the names and the
// callback are references, so the caller's objects must outlive the scan.
struct scan_state {
    scan_state(survey_report& r, const seg2::sequence_names& n,
               const std::function<void(const file_problem&)>& p)
        : report(r), names(n), on_problem(p) {}
    survey_report& report;
    const seg2::sequence_names& names;
    const std::function<void(const file_problem&)>& on_problem;
    seg2::seg2_reader reader;
    segy::headers headers;
    header_writers writers;
    segy::file_trace_start file_start;
    std::string file_name;
    std::int16_t file_number = 0;
    // Goes up only after a file that wrote a trace, so a missing file leaves no gap: if file 2 of
    // three is missing, files 1 and 3 are shots 1 and 2.
    std::int16_t shot_number = 1;
    // Turns true at the first written trace and stays so; reel values stored later cannot reach
    // the output.
    bool reel_written = false;
    // Counts the files asked for, missing ones included, apart from the number in the file's name.
    std::uint64_t file_serial = 0;
    std::uint64_t trace_serial = 0;
    // Counts from 1, and is 0 while the file block is being read.
    std::int32_t trace_in_file = 0;
    // Numbers the strings through the whole survey, so that a stored value can be compared with
    // the last string that wrote its header words.
    std::uint32_t string_serial = 0;
    std::uint64_t output_size = 0;  // bytes a conversion has written so far
    // The trace list is emptied by each written trace and at each new file. The reel list lasts
    // until the first written trace, or the end of the scan if there is none.
    std::vector<pending_store> pending_trace;
    std::vector<pending_store> pending_reel;
};

// The values a code-5 row would find in the string, up to the nine it can store.
std::size_t value_count(std::string_view text, int mode) {
    keywords::token_scanner scanner{text};
    std::string_view token;
    // The first token is the keyword itself and is not counted.
    scanner.next(keywords::spaces, token);
    const std::string_view set = mode == 0 ? keywords::spaces_and_colons : keywords::spaces;
    std::size_t count = 0;
    // The count is tested first, so no token is taken after the ninth.
    while (count < 9 && scanner.next(set, token))
        ++count;
    return count;
}

// Keeps one entry for each pair of row and keyword. Once the list is full, new pairs are dropped,
// but those already in it go on counting.
void add_trap(survey_report& report, std::size_t row_index, std::uint16_t keyword) {
    for (prefix_trap& trap : report.traps) {
        if (trap.row_index == row_index && trap.keyword == keyword) {
            ++trap.strings;
            return;
        }
    }
    if (report.traps.size() < prefix_trap_cap) report.traps.push_back({row_index, keyword, 1});
}

// Runs for each dictionary row that one string meets. The row's totals are updated for every
// string, while the rows met and the values stored are kept only for the keyword's first one.
void on_row_met(scan_state& scan, const keywords::keyword_event& event, std::uint16_t id,
                std::string_view keyword, bool first) {
    survey_report& report = scan.report;
    const keywords::keyword_entry& row = *event.row;
    row_record& counted = report.rows[event.row_index];
    ++counted.met;
    note_row_facts(report, event, scan.file_name, scan.trace_in_file, !scan.reel_written);
    if (row.function_code == 5)
        counted.most_values = std::max(counted.most_values, value_count(event.text, row.index));
    // A row that stores nothing meets longer keywords harmlessly.
    if (row.function_code != 0 && row.name != keyword && id != unlisted_keyword)
        add_trap(report, event.row_index, id);
    // The pointer is null for an unlisted keyword. on_string sets first only for a listed one, so
    // each use of the pointer must stay behind a test of first.
    keyword_record* record = id == unlisted_keyword ? nullptr : &report.keywords[id];
    if (first) record->first_rows.push_back(event.row_index);
    for (std::size_t i = 0; i < event.effect->count; ++i) {
        const keywords::stored_value& stored = event.effect->stored[i];
        const bool reel = stored.header == header_part::reel;
        // A reel value that comes after the reel header went out changes nothing in the output, so
        // it must not be noted as having overwritten anything.
        if (!(reel && scan.reel_written)) note_write(scan.writers, stored, id, scan.string_serial);
        // This test comes after note_write because later strings matter as writers: they are what
        // overwriter looks for when the first value lands.
        if (!first) continue;
        first_store store;
        store.row_index = event.row_index;
        store.stored = stored;
        store.string_serial = scan.string_serial;
        // The limit of 80 characters is also the longest text that land reads back from a header.
        if (stored.form == keywords::value_form::text)
            store.stored_text =
                printable(event.text.substr(0, std::min<std::size_t>(80, event.text.size())));
        // The index is the size of first_stores before the push_back below, which is the place
        // this value is about to take.
        if (reel && scan.reel_written)
            store.fate = "not in the output: the reel header went out with the first trace";
        else
            (reel ? scan.pending_reel : scan.pending_trace)
                .push_back({id, record->first_stores.size()});
        record->first_stores.push_back(std::move(store));
    }
}

void on_string(scan_state& scan, block where, std::string_view text) {
    survey_report& report = scan.report;
    ++report.strings;
    // Must go up before the string is applied, since note_write and the stored values are marked
    // with it.
    ++scan.string_serial;
    const std::string_view keyword = keyword_of(text);
    // A keyword may get no record of its own. Its string is still applied below, because the
    // headers must end up as a conversion would have them.
    const std::uint16_t id = find_or_add_keyword(report, keyword);
    bool first = false;
    if (id != unlisted_keyword) {
        keyword_record& record = report.keywords[id];
        const std::string place =
            where == block::file ? scan.file_name
                                 : scan.file_name + " trace " + std::to_string(scan.trace_in_file);
        count_occurrence(record, where, scan.file_serial, scan.trace_serial, text, place);
        note_value_counts(record, text);
        // Relies on count_occurrence having just counted this string, so the call has to stay
        // ahead of this line.
        first = record.strings == 1;
    }
    if (!report.has_dictionary) return;
    swallow_check swallow;
    // Changes scan.headers and reports back through the callback: an event with a row is a row
    // met, one without a row means the string went unmatched.
    keywords::apply_keyword_string(report.table, text, scan.headers,
                                   [&](const keywords::keyword_event& event) {
                                       if (event.row) {
                                           swallow.met(event, keyword);
                                           return on_row_met(scan, event, id, keyword, first);
                                       }
                                       if (id == unlisted_keyword) return;
                                       keyword_record& record = report.keywords[id];
                                       // The old count is what gets tested, so the text kept is
                                       // that of the first unmatched string.
                                       if (record.unmatched++ == 0)
                                           record.first_unmatched = std::string(text);
                                   });
    if (id != unlisted_keyword) swallow.finish(report.keywords[id]);
}

// Whether the stored value's words were last written by its own string.
const word_writers* overwriter(const scan_state& scan, const first_store& store) {
    // Bytes and words both count from 1. A four-byte value at byte 73 starts in word (73 + 1) / 2
    // = 37 and covers (4 + 1) / 2 = 2 words, 37 and 38.
    const std::size_t first_word = (store.stored.first_byte + 1u) / 2;
    const std::size_t words = (store.stored.byte_count + 1u) / 2;
    for (std::size_t k = first_word; k < first_word + words; ++k) {
        const word_writers& writer = writer_of(scan.writers, store.stored.header, k);
        // One word from another string is enough: half of a four-byte value replaced already makes
        // it a different value.
        if (writer.last_string != store.string_serial) return &writer;
    }
    return nullptr;
}

// Whether a later row met by the same string (RECEIVER_LOCATION's second row) changed the value:
// `record` is the header as the strings left it, before completion.
template <typename Record>
void note_same_string_overwrite(const scan_state& scan, first_store& store, const Record& record) {
    const keywords::stored_value& stored = store.stored;
    // Both rows carry the same string_serial, so overwriter cannot tell them apart and the values
    // are compared instead. An overwrite already found keeps its keyword, and text is not
    // compared.
    if (store.written_over || stored.form == keywords::value_form::text) return;
    const std::size_t word = (stored.first_byte + 1u) / 2;
    // Two-byte values are compared as unsigned 16-bit numbers on both sides. Without the casts,
    // sign extension could make equal values differ; with them, -1 is 0xffff in both.
    const std::uint32_t left = stored.byte_count == 2
                                   ? static_cast<std::uint16_t>(record.word(word))
                                   : record.bits32(word);
    const std::uint32_t own = stored.byte_count == 2 ? static_cast<std::uint16_t>(stored.value)
                                                     : static_cast<std::uint32_t>(stored.value);
    if (left == own) return;
    store.written_over = true;
    store.written_over_by = writer_of(scan.writers, stored.header, word).last_keyword;
}

// Fills in the value as it stands in the record that goes out, with its place in the output file.
// The writers must still be as this trace's strings left them, so this has to run before the next
// start_trace.
template <typename Record>
void land(scan_state& scan, first_store& store, const Record& record, std::uint64_t record_offset) {
    const keywords::stored_value& stored = store.stored;
    const std::size_t word = (stored.first_byte + 1u) / 2;
    store.landed = true;
    // The offset counts from 0 while first_byte counts from 1: byte 1 of the first trace header
    // lies at reel_bytes.
    store.output_offset = record_offset + stored.first_byte - 1u;
    if (stored.form == keywords::value_form::text) {
        const unsigned char* card = record.bytes.data() + stored.first_byte - 1;
        // The text ends at its first zero byte, or after 80 characters if it has none.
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

// Takes the trace header twice: on_disk is complete and gives the values that reach the output,
// strings_left is the header before completion. The check within one string needs the latter,
// because a word changed by completion would otherwise be blamed on a keyword.
void land_trace_stores(scan_state& scan, const segy::trace_header& strings_left,
                       const segy::trace_header& on_disk) {
    for (const pending_store& pending : scan.pending_trace) {
        first_store& store = scan.report.keywords[pending.keyword].first_stores[pending.store];
        // output_size is still the start of this trace's record here, as write_trace adds the
        // trace only after its values have landed.
        land(scan, store, on_disk, scan.output_size);
        store.output_trace = scan.report.traces_written;
        store.completion = trace_completion(store.stored, strings_left);
        note_same_string_overwrite(scan, store, strings_left);
    }
    scan.pending_trace.clear();
}

void land_reel_stores(scan_state& scan) {
    for (const pending_store& pending : scan.pending_reel) {
        first_store& store = scan.report.keywords[pending.keyword].first_stores[pending.store];
        land(scan, store, scan.headers.reel, 0);
        store.completion = reel_completion(store.stored);
        // No copy of the reel header from before its fixed fields is kept. A difference may
        // therefore come from completion, and the comparison is made only when no completion note
        // applies.
        if (store.completion.empty()) note_same_string_overwrite(scan, store, scan.headers.reel);
    }
    scan.pending_reel.clear();
}

// Gives the reason to values whose header was never written. They keep landed unset, so the
// reports show this fate instead of an output place.
void drop_pending(scan_state& scan, std::vector<pending_store>& pending, const std::string& fate) {
    for (const pending_store& p : pending)
        scan.report.keywords[p.keyword].first_stores[p.store].fate = fate;
    pending.clear();
}

// A trace as the conversion writes it: its header completed, the reel header before the first.
void write_trace(scan_state& scan, std::uint32_t* samples, std::uint32_t sample_count) {
    survey_report& report = scan.report;
    // The finished header is kept apart from scan.headers.trace, because land_trace_stores needs
    // both.
    const segy::trace_header on_disk =
        segy::finish_trace(scan.headers.trace, samples, 0, scan.file_number, scan.shot_number);
    // The reel header's fixed fields draw on the first trace's finished header, so it can be
    // completed only now. Its values must land after those fields are set, or the report would
    // show bytes that differ from the output.
    if (!scan.reel_written) {
        segy::set_reel_fixed_fields(scan.headers.reel, on_disk, scan.reader.file.trace_count,
                                    sample_count);
        collect_overlaps(report, scan.writers, header_part::reel);
        land_reel_stores(scan);
        scan.reel_written = true;
        scan.output_size = reel_bytes;
    }
    // Raised before the values land, so that the first trace is reported as number 1.
    ++report.traces_written;
    land_trace_stores(scan, scan.headers.trace, on_disk);
    note_trace_facts(report, on_disk, sample_count);
    collect_overlaps(report, scan.writers, header_part::trace);
    // The word is read as signed and kept below as unsigned: an interval of 40000 reads as -25536
    // and is stored as 40000 again.
    const std::int16_t interval = on_disk.word(segy::pos::sample_interval);
    if (interval == 0) ++report.traces_without_interval;
    // Takes the interval of the first written trace even if it is 0.
    if (!report.first_interval_known) {
        report.first_interval_known = true;
        report.first_trace_interval = static_cast<std::uint16_t>(interval);
    }
    // Each sample takes four bytes, so 1000 samples add 4000 to the header's size. The sum is made
    // in 64 bits, as a survey's output can pass 4 GB.
    scan.output_size += trace_header_bytes + 4u * std::uint64_t{sample_count};
}

void read_traces(scan_state& scan, std::uint32_t* samples) {
    for (;;) {
        // The header and its writers go back together to the state the file block left. If only
        // one did, values would be credited to strings of the trace before.
        segy::start_trace(scan.headers.trace, scan.file_start);
        start_trace(scan.writers);
        const seg2::trace_step step = seg2::read_next_trace_descriptor(scan.reader);
        if (step == seg2::trace_step::no_more_traces) return;
        scan.trace_in_file = scan.reader.trace_index + 1;
        // An unknown format ends this file's traces by a plain return, not an exception, so
        // read_file still counts the file as read.
        if (step == seg2::trace_step::unknown_data_format) {
            scan.on_problem({scan.file_name, file_fault::data_format, scan.trace_in_file,
                             scan.reader.trace.data_format_code});
            return;
        }
        ++scan.trace_serial;
        ++scan.report.traces_read;
        const std::uint32_t sample_count = scan.reader.trace.sample_count;
        // Set before the strings are applied, so a string that stores into the same word comes
        // after it.
        segy::set_sample_count(scan.headers.trace, sample_count);
        seg2::read_trace_strings(
            scan.reader, [&](std::string_view text) { on_string(scan, block::trace, text); });
        seg2::read_trace_samples(scan.reader, samples);
        write_trace(scan, samples, sample_count);
    }
}

// Translates the reader's faults one to one; the return after the switch serves only a value
// outside the five cases.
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
    return file_fault::not_seg2;
}

void read_file(scan_state& scan, std::uint32_t* samples) {
    survey_report& report = scan.report;
    ++scan.file_serial;
    scan.trace_in_file = 0;
    // Whatever still waits comes from an earlier file that wrote no trace after it. Left in the
    // list, it would land in this file's first trace.
    drop_pending(scan, scan.pending_trace,
                 "not in the output: no trace of its file was written after it");
    segy::start_file(scan.headers.trace);
    start_file(scan.writers);
    // A file that cannot be opened is reported and left here, before any facts are begun, and the
    // shot number does not move.
    if (!seg2::open_seg2_file(scan.reader, scan.file_name)) {
        ++report.files_missing;
        scan.on_problem({scan.file_name, file_fault::missing, 0, 0});
        return;
    }
    begin_file_facts(report, scan.file_name);
    const std::uint64_t written_before = report.traces_written;
    bool read = true;
    try {
        seg2::read_file_block(scan.reader,
                              [&](std::string_view text) { on_string(scan, block::file, text); });
        // Keeps the header as the file block's strings left it, for each trace to start from. It
        // must come after those strings and before the first trace, and the writers' copy must be
        // taken at the same point.
        segy::keep_file_start(scan.file_start, scan.headers.trace);
        keep_file_start(scan.writers);
        read_traces(scan, samples);
    } catch (const seg2::cut_short&) {
        // The read flag stays true, so a file cut short still counts as read, with the traces it
        // gave before the break.
        scan.on_problem({scan.file_name, file_fault::cut_short, scan.trace_in_file, 0});
    } catch (const seg2::format_error& error) {
        ++report.files_stopping;
        // Only the first such file sets the name and status, since a conversion would go no
        // further; the scan itself carries on with the next file.
        if (report.first_stopping_file.empty()) {
            report.first_stopping_file = scan.file_name;
            report.stopping_status = error.fault == seg2::format_fault::bad_trace_block_id ? 4
                                     : error.fault == seg2::format_fault::too_many_samples ? 5
                                                                                           : 1;
        }
        // Faults of the file descriptor leave nothing of the file read.
        read = error.fault == seg2::format_fault::bad_trace_block_id ||
               error.fault == seg2::format_fault::too_many_samples;
        scan.on_problem({scan.file_name, fault_of(error.fault), scan.trace_in_file, error.detail});
    }
    if (read) ++report.files_read;
    seg2::close_seg2_file(scan.reader);
    if (report.traces_written > written_before)
        scan.shot_number = static_cast<std::int16_t>(scan.shot_number + 1);
}

}  // namespace

// With nothrow, a failed allocation leaves a null pointer instead of throwing, so the result must
// be checked before scan_survey uses the buffers. Those that did succeed stay owned by the
// structure.
bool allocate_scan_buffers(scan_buffers& buffers) {
    buffers.trace_pointers.reset(new (std::nothrow) std::uint32_t[seg2::max_traces]());
    buffers.samples.reset(new (std::nothrow) std::uint32_t[seg2::max_samples]());
    buffers.raw.reset(new (std::nothrow) unsigned char[seg2::raw_buffer_size]());
    // Without the closing parentheses of the three above, this buffer is not zeroed, and its bytes
    // are indeterminate until something is read into it.
    buffers.input.reset(new (std::nothrow) unsigned char[seg2::input_buffer_size]);
    return buffers.trace_pointers && buffers.samples && buffers.raw && buffers.input;
}

void scan_survey(survey_report& report, const seg2::sequence_names& names,
                 const seg2::file_sequence& sequence, scan_buffers& buffers,
                 const std::function<void(const file_problem&)>& on_problem) {
    scan_state scan(report, names, on_problem);
    scan.reader.in.buffer = buffers.input.get();
    scan.reader.in.capacity = seg2::input_buffer_size;
    scan.reader.trace_pointers = buffers.trace_pointers.get();
    scan.reader.raw = buffers.raw.get();
    // One record for each dictionary row, so that on_row_met can index by the event's row number.
    // The table must therefore be complete before the scan starts.
    report.rows.assign(report.table.entries.size(), row_record{});
    // Both ends are included, and a first number above the last asks for no file at all.
    for (std::int32_t number = sequence.first_number; number <= sequence.last_file_number;
         ++number) {
        ++report.files_asked;
        scan.file_number = static_cast<std::int16_t>(number);
        scan.file_name = seg2::build_input_name(names, number);
        read_file(scan, buffers.samples.get());
    }
    // No further file will clear what the last one left waiting, so it is done here. Reel values
    // are still waiting only if the whole survey wrote no trace.
    drop_pending(scan, scan.pending_trace,
                 "not in the output: no trace of its file was written after it");
    drop_pending(scan, scan.pending_reel, "not in the output: no trace was written");
}

}  // namespace trimbora::strings
