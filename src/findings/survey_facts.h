#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "findings/conversion_findings.h"
#include "keywords/keyword_effect.h"
#include "keywords/keyword_table.h"

// What reading a survey's strings through the converter's reader and dictionary found, bounded
// whatever the survey's size (see the caps): the facts the survey's warnings are found in.
namespace trimbora::findings {

inline constexpr std::size_t distinct_value_cap = 20;      // values kept per keyword
inline constexpr std::size_t keyword_cap = 1000;           // keywords listed; more are only counted
inline constexpr std::size_t overlap_cap = 200;            // distinct overlap warnings kept
inline constexpr std::size_t prefix_trap_cap = 200;        // distinct (row, keyword) traps kept
inline constexpr std::uint16_t unlisted_keyword = 0xFFFF;  // the id of keywords past the cap

enum class descriptor_block : std::uint8_t { file, trace };

// One value a row stored for a keyword's first occurrence, and what became of it in the output.
struct first_store {
    std::size_t row_index = 0;
    keywords::stored_value stored{};
    std::string stored_text;  // a text card's text
    std::uint32_t string_serial = 0;
    bool landed = false;
    std::string fate;                 // why it did not land
    std::uint64_t output_trace = 0;   // 1-based trace of the output it landed in; 0: reel header
    std::uint64_t output_offset = 0;  // 0-based offset of its first byte in the output file
    std::uint32_t output_bits = 0;    // the bytes there, little-endian, for 2- and 4-byte fields
    std::string output_text;          // a text card as it stands in the output
    std::uint16_t written_over_by = unlisted_keyword;  // a later string's keyword, if one did
    bool written_over = false;
    std::string completion;  // what trace or reel completion did to the bytes, if anything
};

struct keyword_record {
    std::string name;
    bool in_file_block = false;
    bool in_trace_blocks = false;
    std::uint64_t files = 0;
    std::uint64_t traces = 0;
    std::uint64_t strings = 0;
    std::uint64_t last_file = 0;   // serial of the last file counted
    std::uint64_t last_trace = 0;  // serial of the last trace counted
    std::string first_value;
    std::string first_place;  // "1001.dat" or "1001.dat trace 3"
    std::string last_text;    // its last string, whole
    std::vector<std::string> distinct;
    bool more_distinct = false;
    bool numeric = true;  // every value was one number
    double minimum = 0;
    double maximum = 0;
    std::vector<std::size_t> first_rows;  // rows its first occurrence met, in load order
    std::vector<first_store> first_stores;
    std::uint64_t unmatched = 0;  // strings that met no row
    std::string first_unmatched;  // the first of them, as the converter prints it
    std::uint64_t swallowed = 0;  // strings met only by code-0 rows of a shorter keyword
    std::vector<std::size_t> swallowing_rows;  // those rows, in load order
    std::size_t most_words = 0;   // the most values a string held, split at spaces (up to 9)
    std::size_t most_fields = 0;  // the same, split at spaces and colons
    std::uint16_t followed_by = unlisted_keyword;  // the keyword of the string read after its last
};

// Per dictionary row, over the whole survey.
struct row_record {
    std::uint64_t met = 0;
    std::size_t most_values = 0;  // the most values a string meeting it held (code 5)
    std::uint64_t unlisted = 0;   // strings whose value is no word of its list (codes 2 and 4)
    std::string first_unlisted;   // the first such value
};

// The row records of a table, kept only for the rows a string met: a dictionary may hold millions
// of rows that no string of a survey meets.
class row_records {
  public:
    // Records for a table of `rows` rows, none met.
    void reset(std::size_t rows) {
        rows_ = rows;
        met_.clear();
    }
    std::size_t size() const { return rows_; }
    // The record of `row`, made at its first use.
    row_record& operator[](std::size_t row) { return met_[row]; }
    // Null where no string met the row.
    const row_record* find(std::size_t row) const {
        const auto found = met_.find(row);
        return found == met_.end() ? nullptr : &found->second;
    }
    // The rows that have a record, in load order.
    std::vector<std::size_t> kept_rows() const {
        std::vector<std::size_t> kept;
        kept.reserve(met_.size());
        for (const auto& [row, record] : met_)
            kept.push_back(row);
        std::sort(kept.begin(), kept.end());
        return kept;
    }

  private:
    std::size_t rows_ = 0;
    std::unordered_map<std::size_t, row_record> met_;
};

// What the first trace a conversion writes of one file holds: the facts every file of one
// output must share, and the time its recorder gave it.
struct file_facts {
    std::string name;
    std::uint16_t interval = 0;       // trace 117-118 of its first trace, in microseconds
    double interval_asked = 0;        // what the row storing 117-118 computed, before rounding
    std::string interval_string;      // that string, as written
    std::uint32_t first_samples = 0;  // its first trace's sample count
    std::uint32_t fewest_samples = 0;
    std::uint32_t most_samples = 0;
    std::uint64_t traces = 0;
    bool dated = false;                  // a code-6 row met a string of it before its first trace
    std::string date_string;             // that string, as written
    bool timed = false;                  // trace 161-166 were written before its first trace
    std::array<std::int16_t, 5> when{};  // trace 157-166 of its first trace: year, day, h, m, s
    std::int16_t delay = 0;              // trace 109-110 of its first trace, in milliseconds
    bool delay_varies = false;           // a later trace of the file holds another
    std::int16_t other_delay = 0;        // the first such
    // Traces whose source-receiver offset, from the coordinates in hundredths, is no whole unit:
    // trace 37-40 holds it cut toward zero.
    std::uint64_t offsets_cut = 0;
    std::int32_t cut_hundredths = 0;  // the first such: the coordinates' offset, x 100
    std::int32_t cut_written = 0;     // and what its 37-40 hold
};

// A text card of the reel header filled by more than one string before the reel header went out.
struct card_writes {
    std::uint16_t card = 0;  // 1-based
    std::uint64_t strings = 0;
    std::string first_text;  // the first string's card text, as printable text
    std::string first_place;
    std::string last_text;  // the one the output holds
    std::string last_place;
};

struct prefix_trap {
    std::size_t row_index = 0;
    std::uint16_t keyword = 0;
    std::uint64_t strings = 0;
};

// Header bytes that strings of different keywords wrote within one trace (with its file's
// strings) or, for the reel header, before it was written.
struct overlap {
    keywords::header_part header = keywords::header_part::trace;
    std::uint16_t first_byte = 0;
    std::uint16_t last_byte = 0;
    std::vector<std::uint16_t> writers;  // keywords in the order they first wrote there
    std::uint16_t winner = 0;            // the keyword that wrote last: its value is output
    std::uint64_t times = 0;             // traces (or 1 for the reel header)
};

enum class file_fault : std::uint8_t {
    missing,
    cut_short,
    data_format,  // an unusable data format code: the rest of the file is skipped
    not_seg2,
    too_many_traces,
    negative_trace_count,
    bad_trace_block_id,
    too_many_samples,
};

// A file the conversion does not read whole.
struct file_problem {
    std::string name;
    file_fault fault = file_fault::missing;
    std::int64_t trace = 0;   // 1-based trace where it happened; 0: the file block
    std::int64_t detail = 0;  // the code, count or id as read
    std::string reason;       // what was wrong, as the converter's reason line gives it
};

struct survey_report {
    std::string first_name;
    std::int32_t first_number = 0;
    std::int32_t last_number = -1;
    std::string dictionary_name;  // empty: no dictionary, an inventory only
    bool has_dictionary = false;
    keywords::keyword_table table;
    std::vector<std::string> dictionary_notes;  // why the converter would refuse the dictionary

    std::uint64_t files_asked = 0;
    std::uint64_t files_read = 0;  // opened and SEG-2
    std::uint64_t files_missing = 0;
    std::uint64_t files_stopping = 0;  // would stop a conversion
    std::uint64_t traces_read = 0;
    std::uint64_t traces_written = 0;
    std::uint64_t strings = 0;
    std::uint64_t traces_without_interval = 0;
    std::uint64_t first_trace_interval = 0;  // trace 117-118 of the first trace written
    bool first_interval_known = false;
    std::string first_stopping_file;  // where a conversion would stop
    int stopping_status = 0;
    int conversion_status = 0;  // the status a conversion would end with, output aside

    std::vector<keyword_record> keywords;
    std::uint64_t unlisted_keywords = 0;  // keywords past the cap
    row_records rows;
    std::vector<prefix_trap> traps;
    std::vector<overlap> overlaps;
    std::uint64_t unlisted_overlaps = 0;
    std::vector<file_facts> files;  // every file read, in sequence order
    std::vector<card_writes> cards;
    // A conversion's "Warning: " lines at the end of its sequence, when it gets there.
    std::vector<findings::conversion_finding> conversion_findings;
};

}  // namespace trimbora::findings
