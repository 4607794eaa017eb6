/*
 * Reads a taken SEG-2 file a second time for quality control and turns the measured result into
 * the words a watch prints after the shot's line. The reading gathers each trace's samples and the
 * strings the measures use, and hands them on as views into the record's own storage. The wording
 * then works on the whole line so far: each new record joins the earlier ones, the line is reduced
 * afresh, and its faults are compared with those already said, so that a change alone makes news.
 */
#include "line/watch_report.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <string_view>

#include "words/qc_lines.h"

namespace trimbora::line {

namespace {

// The value after KEYWORD and its blanks, where the string begins with it.
bool string_value(std::string_view text, std::string_view keyword, std::string_view& value) {
    // The strict size test keeps the index on the next line inside the text. The blank required
    // there stops a keyword from matching a longer one that begins with it.
    if (text.size() <= keyword.size() || !text.starts_with(keyword)) return false;
    if (text[keyword.size()] != ' ' && text[keyword.size()] != '\t') return false;
    value = text.substr(keyword.size());
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    // The line ending goes as well as the blanks. A keyword followed by blanks alone still counts
    // as found, with an empty value, which number() reads as 0.
    while (!value.empty() && (value.back() == ' ' || value.back() == '\r' || value.back() == '\n'))
        value.remove_suffix(1);
    return true;
}

double number(std::string_view value) {
    // strtod needs a terminated string, which a view into the block does not promise, hence the
    // copy. Text that is no number gives 0.
    return std::strtod(std::string(value).c_str(), nullptr);
}

// A trace's strings into what the measures read; the file's own interval stands where the trace
// gives none.
void note_trace_string(std::string_view text, qc::trace_input& trace, std::string& type) {
    std::string_view value;
    if (string_value(text, "CHANNEL_NUMBER", value))
        trace.channel = static_cast<std::int32_t>(number(value));
    else if (string_value(text, "RECEIVER_LOCATION", value))
        trace.group_x = number(value);
    else if (string_value(text, "TRACE_TYPE", value))
        type = std::string(value);
    else if (string_value(text, "DELAY", value))
        trace.delay = number(value);
    else if (string_value(text, "SAMPLE_INTERVAL", value))
        trace.sample_interval = number(value);
}

}  // namespace

bool read_watched_record(seg2::seg2_reader& reader, const std::string& path, std::uint32_t* samples,
                         watched_record& record) {
    record = {};
    if (!seg2::open_seg2_file(reader, path)) return false;
    bool whole = true;
    double file_interval = 0;
    try {
        seg2::read_file_block(reader, [&](std::string_view text) {
            std::string_view value;
            if (string_value(text, "SAMPLE_INTERVAL", value)) file_interval = number(value);
        });
        std::vector<qc::trace_input> traces;
        while (seg2::read_next_trace_descriptor(reader) == seg2::trace_step::ready) {
            qc::trace_input& trace = traces.emplace_back();
            // Set before the trace's own strings are read, so that a SAMPLE_INTERVAL among them
            // overrides the file's.
            trace.sample_interval = file_interval;
            std::string& type = record.trace_types.emplace_back();
            seg2::read_trace_strings(
                reader, [&](std::string_view text) { note_trace_string(text, trace, type); });
            const std::uint32_t count = reader.trace.sample_count;
            // `samples` holds one trace at a time and is overwritten by the next, so the values
            // are copied into the record here. The 32-bit words carry float bit patterns, which
            // bit_cast keeps where a numeric conversion would change them.
            seg2::read_trace_samples(reader, samples);
            std::vector<float>& counts = record.counts.emplace_back(count);
            for (std::uint32_t i = 0; i < count; ++i)
                counts[i] = std::bit_cast<float>(samples[i]);
        }
        // The views are set once no more traces will be added: growing trace_types moves its
        // strings, and a short string's characters move with it, which would leave an earlier view
        // dangling.
        for (std::size_t i = 0; i < traces.size(); ++i) {
            traces[i].samples = record.counts[i];
            traces[i].trace_type = record.trace_types[i];
        }
        record.input.traces = std::move(traces);
    } catch (const seg2::cut_short&) {
        // The traces read so far stay in counts and trace_types, but input.traces stays empty, as
        // it is filled after the last trace.
        whole = false;
    } catch (const seg2::format_error&) {
        whole = false;
    }
    seg2::close_seg2_file(reader);
    return whole;
}

std::string qc_verdict_words(const qc::record_result& result) {
    std::string said(words::verdict(result));
    bool first = true;
    for (std::size_t f = 0; f < qc::trace_flag_count; ++f) {
        const auto flag = static_cast<qc::trace_flag>(f);
        const std::vector<std::int32_t> channels = words::flagged_channels(result, flag);
        if (channels.empty()) continue;
        // The first kind that has channels follows a colon and later ones a semicolon; kinds
        // without channels leave no trace in the text.
        said.append(first ? ": " : "; ").append(words::flag_name(flag));
        for (const std::int32_t channel : channels)
            said.append(" ").append(std::to_string(channel));
        first = false;
    }
    return said;
}

std::string watched_shot_words(watched_line& line, qc::record_result record,
                               const qc::thresholds& limits, std::vector<std::string>& news) {
    line.records.push_back(std::move(record));
    // Reduced over all records each time, because one more shot can end a fault as well as bring
    // one.
    qc::line_result reduced = qc::reduce_line(line.records, limits);
    const auto has = [](const std::vector<qc::line_fault>& faults, const qc::line_fault& f) {
        return std::find(faults.begin(), faults.end(), f) != faults.end();
    };
    const auto named = [](const qc::line_fault& f) {
        return "channel " + std::to_string(f.channel) + " " + std::string(words::flag_name(f.flag));
    };
    for (const qc::line_fault& fault : reduced.faults)
        if (!has(line.faults, fault))
            news.push_back("line fault: " + named(fault) + " in every shot so far");
    for (const qc::line_fault& fault : line.faults)
        if (!has(reduced.faults, fault)) {
            // "channel 3 no longer dead in every shot"
            std::string text = named(fault);
            // Finds the blank after the channel number: in "channel 3 dead" the blanks are at 7
            // and 9, so "no longer " goes in at 10.
            const std::size_t kind = text.find(' ', text.find(' ') + 1);
            news.push_back(text.insert(kind + 1, "no longer ") + " in every shot");
        }
    // Replaced after both comparisons, which need the faults of the shot before.
    line.faults = std::move(reduced.faults);
    line.last_bad = reduced.records.back().bad;
    line.last_misfire = reduced.records.back().misfire;
    return qc_verdict_words(reduced.records.back());
}

}  // namespace trimbora::line
