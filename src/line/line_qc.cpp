/*
 * Gathers each trace's strings and samples while files are converted, then measures every file's
 * record and reduces the records to a line report. Calls go file by file: qc_file_begins, then for
 * each trace qc_trace_begins, its strings and samples, and qc_trace_finished, and at last
 * qc_file_ended. A large record is measured on another thread while the next file fills a second
 * set of traces. The results can therefore lag one behind the labels and facts until qc_wait
 * collects the pending one.
 */
#include "line/line_qc.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

#include "platform/path_names.h"
#include "segy/positions.h"
#include "words/qc_lines.h"

namespace trimbora::line {

namespace {

// The value of a SEG-2 string "KEYWORD value", if it is KEYWORD's.
bool value_of(std::string_view text, std::string_view keyword, std::string_view& value) {
    // The keyword must be followed by a blank, so "DELAYED 5" is not taken for DELAY, and a
    // keyword standing alone counts as absent.
    if (!text.starts_with(keyword) || text.size() == keyword.size()) return false;
    if (text[keyword.size()] != ' ' && text[keyword.size()] != '\t') return false;
    value = text.substr(keyword.size());
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    return true;
}

double number_of(std::string_view value) {
    // strtod needs a terminated string, which a view does not promise, hence the copy. Text that
    // does not start with a number gives 0.
    return std::strtod(std::string(value).c_str(), nullptr);
}

std::int16_t word_of(const segy::trace_header& header, std::size_t byte) {
    return header.word(segy::pos::word_at(byte));
}

}  // namespace

void qc_file_begins(line_qc& qc) {
    qc.trace_count = 0;
    qc.current = {};
}

void qc_trace_begins(line_qc& qc) {
    // The vector grows but is not shrunk here, so trace_count, not its size, tells how many
    // entries belong to the current file.
    if (qc.traces.size() < qc.trace_count + 1) qc.traces.resize(qc.trace_count + 1);
    // Its samples' buffer stays from an earlier file, to be written over.
    qc_trace& t = qc.traces[qc.trace_count];
    t.channel = 0;
    t.channel_given = false;
    t.group_x = 0;
    t.trace_id = 0;
    t.trace_type.clear();
    t.delay = 0;
    t.sample_interval = 0;
}

void qc_string_read(line_qc& qc, const survey::string_read& read) {
    // Strings outside a trace have no entry to go to, and those not read by the conversion are
    // ignored.
    if (read.trace <= 0 || !read.by_conversion) return;
    qc_trace& t = qc.traces[qc.trace_count];
    std::string_view value;
    if (value_of(read.text, "CHANNEL_NUMBER", value)) {
        t.channel = static_cast<std::int32_t>(number_of(value));
        // Kept apart from the value so that a channel explicitly given as 0 is not replaced by the
        // trace number later.
        t.channel_given = true;
    } else if (value_of(read.text, "RECEIVER_LOCATION", value)) {
        t.group_x = number_of(value);
    } else if (value_of(read.text, "TRACE_TYPE", value)) {
        t.trace_type = value;
    } else if (value_of(read.text, "DELAY", value)) {
        t.delay = number_of(value);
    } else if (value_of(read.text, "SAMPLE_INTERVAL", value)) {
        t.sample_interval = number_of(value);
    }
}

void qc_samples_decoded(line_qc& qc, const survey::decoded_samples& decoded) {
    if (!decoded.by_conversion) return;
    std::vector<float>& counts = qc.traces[qc.trace_count].counts;
    counts.resize(decoded.sample_count);
    // The samples are IEEE floats held as their bits: copied as they are.
    static_assert(sizeof(float) == sizeof(decoded.samples[0]));
    std::memcpy(counts.data(), decoded.samples, counts.size() * sizeof(float));
}

void qc_trace_finished(line_qc& qc, const survey::finished_trace& trace) {
    if (!trace.by_conversion) return;
    qc_trace& t = qc.traces[qc.trace_count];
    using namespace segy::byte::trace;
    const segy::trace_header& h = trace.written;
    t.trace_id = word_of(h, trace_identification);
    if (!t.channel_given) t.channel = trace.trace;
    if (qc.trace_count == 0) {
        // The record's facts as its first trace's header gives them, as a reader of the output
        // finds them.
        qc.current.field_record = h.int32(segy::pos::word_at(field_record));
        qc.current.sample_count = trace.sample_count;
        // Read as unsigned: an interval of 40000 is held in the signed word as -25536 and comes
        // back as 40000.
        qc.current.sample_interval = static_cast<std::uint16_t>(word_of(h, sample_interval));
        qc.current.delay = word_of(h, delay);
        qc.current.time =
            qc::acquisition_time(word_of(h, year), word_of(h, day_of_year), word_of(h, hour),
                                 word_of(h, minute), word_of(h, second));
    }
    // Only this step makes the entry count. A trace that began but was not finished by the
    // conversion leaves its entry to be reset by the next one.
    ++qc.trace_count;
}

void qc_wait(line_qc& qc) {
    // get() leaves the future invalid, so calling this again adds nothing. It also rethrows
    // whatever the measurement threw.
    if (qc.measuring.valid()) qc.results.push_back(qc.measuring.get());
}

void qc_file_ended(line_qc& qc, const survey::file_end& end) {
    if (qc.trace_count > 0) {
        // Must come before the swap: a measurement still running reads measured_traces, the record
        // and the buffers that are about to be reused.
        qc_wait(qc);
        // Exchanges the two sets without copying samples, and the next file writes over the older
        // buffers.
        std::swap(qc.traces, qc.measured_traces);
        qc::record_input& record = qc.measured;
        record.traces.clear();
        std::size_t samples = 0;
        for (std::size_t i = 0; i < qc.trace_count; ++i) {
            const qc_trace& t = qc.measured_traces[i];
            samples += t.counts.size();
            record.traces.push_back({.samples = t.counts,
                                     .channel = t.channel,
                                     .group_x = t.group_x,
                                     .trace_id = t.trace_id,
                                     .trace_type = t.trace_type,
                                     .receiver_spacing = 0,
                                     .delay = t.delay,
                                     .sample_interval = t.sample_interval});
        }
        qc.current.traces = qc.trace_count;
        // Label and facts are stored before the measurement is started, in file order, so once
        // qc_wait has run, equal positions in labels, facts and results mean the same record.
        qc.labels.push_back(platform::own_name(end.name));
        qc.facts.push_back(qc.current);
        qc.trace_count = 0;
        // Below this many samples a thread costs more than it saves.
        constexpr std::size_t worth_a_thread = 1 << 16;
        // The limit is 65536 samples: 24 traces of 2000 make 48000 and are measured here, while 48
        // such traces make 96000 and go to a thread.
        if (samples >= worth_a_thread) {
            try {
                // The thread holds a reference to qc, which must therefore stay in place, with its
                // measured data, limits and buffers untouched, until qc_wait returns.
                qc.measuring = std::async(std::launch::async, [&qc] {
                    return qc::measure_record(qc.measured, qc.limits, qc.buffers);
                });
                return;
            } catch (const std::system_error&) {
                // no thread to be had: measured here
            }
        }
        qc.results.push_back(qc::measure_record(record, qc.limits, qc.buffers));
    }
    qc.trace_count = 0;
}

line_qc_report finish_line_qc(line_qc& qc) {
    // The last file's measurement may still be running, and without this wait its record would be
    // missing from the line.
    qc_wait(qc);
    line_qc_report report;
    report.line = qc::reduce_line(qc.results, qc.limits);
    report.checks = qc::check_line(qc.facts);
    return report;
}

std::string last_record_line(line_qc& qc) {
    qc_wait(qc);
    // Empty when no file so far had a finished trace. A file without one adds no record, so the
    // line then returned is that of an earlier file.
    if (qc.results.empty()) return {};
    return words::qc_record_line(qc.labels.back(), qc.facts.back().field_record, qc.results.back());
}

}  // namespace trimbora::line
