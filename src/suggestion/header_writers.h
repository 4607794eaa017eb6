#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "keywords/keyword_effect.h"
#include "segy/header_record.h"
#include "segy/positions.h"
#include "suggestion/survey_report.h"

namespace trimbora::suggestion {

// Which strings wrote a header word, within the span in which a later write replaces an earlier
// one in the output: a trace (with its file's strings), or the reel header before it is written.
struct word_writers {
    std::uint32_t last_string = 0;  // serial of the string that wrote last; 0: none
    std::uint16_t last_keyword = 0;
    std::uint8_t count = 0;  // distinct keywords, up to the room below
    std::array<std::uint16_t, 4> keywords{};
};

struct header_writers {
    std::array<word_writers, segy::trace_header::word_count> trace{};
    std::array<word_writers, segy::pos::trace::last_per_trace_word> file_start{};
    std::array<word_writers, segy::reel_header::word_count> reel{};
    // Whether some word has had more than one writer since it was last reset: most traces have
    // none, and are then not searched for overlaps. A trace resets the words of the file's start
    // only; the words behind them keep what earlier traces of the file wrote.
    bool start_shared = false;  // the trace's words of the file's start
    bool rest_shared = false;   // the trace's words behind them
    bool file_start_shared = false;
    bool reel_shared = false;
};

// The words a stored value covers, noted as written by the string.
void note_write(header_writers& writers, const keywords::stored_value& stored,
                std::uint16_t keyword, std::uint32_t string_serial);

// Called at the walk's resets of the trace header (survey_walk.h: file_begins, file_start_kept,
// trace_begins), so that the writers follow the words they describe.
void start_file(header_writers& writers);
void keep_file_start(header_writers& writers);
void start_trace(header_writers& writers);

// The writer of a word of a stored value's header.
const word_writers& writer_of(const header_writers& writers, keywords::header_part header,
                              std::size_t word);

// Adds the words of the trace (or the reel) header that strings of more than one keyword wrote.
void collect_overlaps(survey_report& report, const header_writers& writers,
                      keywords::header_part header);

}  // namespace trimbora::suggestion
