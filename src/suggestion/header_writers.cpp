/*
 * Tracks which keywords wrote each two-byte word of the trace and reel headers, and turns words
 * with several writers into overlaps in the report. For each file the order is start_file,
 * note_write for the file's strings, keep_file_start, then start_trace, note_write and
 * collect_overlaps for each trace. The shared flags record whether any word has had a second
 * writer, so headers without one are not searched.
 */
#include "suggestion/header_writers.h"

#include <algorithm>
#include <span>

namespace trimbora::suggestion {

using keywords::header_part;

namespace {

// True when the word has more than one writer once noted.
bool note_word(word_writers& word, std::uint16_t keyword, std::uint32_t string_serial) {
    // The last writer is updated even for a keyword already listed: writes by 7, 9 and 7 leave the
    // list 7, 9 with 7 as last. Once the list is full, a further keyword is recorded only as the
    // last.
    word.last_string = string_serial;
    word.last_keyword = keyword;
    const auto end = word.keywords.begin() + word.count;
    if (std::find(word.keywords.begin(), end, keyword) == end && word.count < word.keywords.size())
        word.keywords[word.count++] = keyword;
    return word.count > 1;
}

// The order of first writing counts, so 7, 9 differs from 9, 7. last_string is left out, so
// neighbouring words written by different strings of the same keywords still join.
bool same_writers(const word_writers& a, const word_writers& b) {
    return a.count == b.count && a.last_keyword == b.last_keyword &&
           std::equal(a.keywords.begin(), a.keywords.begin() + a.count, b.keywords.begin());
}

void add_overlap(survey_report& report, header_part header, std::size_t first_word,
                 std::size_t last_word, const word_writers& word) {
    overlap found;
    found.header = header;
    // Words count from 1 and hold two bytes: word 59 is bytes 117-118.
    found.first_byte = static_cast<std::uint16_t>(2 * first_word - 1);
    found.last_byte = static_cast<std::uint16_t>(2 * last_word);
    found.writers.assign(word.keywords.begin(), word.keywords.begin() + word.count);
    found.winner = word.last_keyword;
    // Known overlaps are searched before the cap is tested, so they go on being counted when the
    // list is full. Past the cap, each further occurrence is counted, not each different overlap.
    for (overlap& known : report.overlaps) {
        if (known.header == found.header && known.first_byte == found.first_byte &&
            known.last_byte == found.last_byte && known.writers == found.writers &&
            known.winner == found.winner) {
            ++known.times;
            return;
        }
    }
    if (report.overlaps.size() == overlap_cap) {
        ++report.unlisted_overlaps;
        return;
    }
    found.times = 1;
    report.overlaps.push_back(std::move(found));
}

void collect(survey_report& report, std::span<const word_writers> words, header_part header) {
    std::size_t k = 0;
    while (k < words.size()) {
        if (words[k].count < 2) {
            ++k;
            continue;
        }
        // `k` counts from 0 and `end` is one past the run, which makes `end` the run's last word
        // counted from 1. Indexes 4 and 5 give words 5 to 6, bytes 9-12.
        std::size_t end = k + 1;
        while (end < words.size() && same_writers(words[end], words[k]))
            ++end;
        add_overlap(report, header, k + 1, end, words[k]);
        k = end;
    }
}

}  // namespace

void note_write(header_writers& writers, const keywords::stored_value& stored,
                std::uint16_t keyword, std::uint32_t string_serial) {
    // first_byte counts from 1: four bytes at 9 give first word 5 and two words, 5 and 6. The loop
    // stops at the header's last word, so anything beyond it is not noted.
    const std::size_t first_word = (stored.first_byte + 1u) / 2;
    const std::size_t words = (stored.byte_count + 1u) / 2;
    const bool trace = stored.header == header_part::trace;
    std::span<word_writers> record =
        trace ? std::span<word_writers>(writers.trace) : std::span<word_writers>(writers.reel);
    for (std::size_t k = first_word; k < first_word + words && k <= record.size(); ++k) {
        if (!note_word(record[k - 1], keyword, string_serial)) continue;
        if (!trace)
            writers.reel_shared = true;
        else if (k <= writers.file_start.size())
            writers.start_shared = true;
        else
            writers.rest_shared = true;
    }
}

// The reel's words and flag are left alone, as they are not tied to one file.
void start_file(header_writers& writers) {
    writers.trace.fill(word_writers{});
    writers.start_shared = writers.rest_shared = false;
}

void keep_file_start(header_writers& writers) {
    std::copy_n(writers.trace.begin(), writers.file_start.size(), writers.file_start.begin());
    writers.file_start_shared = writers.start_shared;
}

// Brings back the writers as the file's strings left them. rest_shared stays set because the words
// behind the file's start are not reset here, and their overlaps must still be found.
void start_trace(header_writers& writers) {
    std::copy(writers.file_start.begin(), writers.file_start.end(), writers.trace.begin());
    writers.start_shared = writers.file_start_shared;
}

// `word` counts from 1 and is not checked against the header's size. The reference shows later
// writes and resets too.
const word_writers& writer_of(const header_writers& writers, header_part header, std::size_t word) {
    return header == header_part::trace ? writers.trace[word - 1] : writers.reel[word - 1];
}

// Each call adds to the counts in the report, so a header collected twice is counted twice.
void collect_overlaps(survey_report& report, const header_writers& writers, header_part header) {
    if (header == header_part::trace && (writers.start_shared || writers.rest_shared))
        collect(report, writers.trace, header);
    else if (header == header_part::reel && writers.reel_shared)
        collect(report, writers.reel, header);
}

}  // namespace trimbora::suggestion
