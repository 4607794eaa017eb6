#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "keywords/dictionary_error.h"
#include "line/file_numbers.h"
#include "line/line_files.h"
#include "line/line_run.h"
#include "line/recordings.h"

// What trimbora-line says: its table, its warnings and notes, as text or as JSON Lines.
namespace trimbora::line {

// What the line found, said as the report goes.
struct line_account {
    std::FILE* out;
    bool json = false;  // JSON Lines instead of the text report
    int status = status::converted;
    std::vector<std::string> problems;  // reason lines of files skipped or cut short
    std::vector<std::string> warnings;  // values in the outputs not what the strings say
    // Notes about the dictionary itself: each keyword that meets no row, with its strings.
    std::map<std::string, std::uint64_t> unmet_keywords;
    std::vector<std::string> notes;  // the others, each once, as trimbora-strings words them

    void worst(int s) { status = s > status ? s : status; }
};

// A name or string as the report quotes it.
std::string shown(std::string_view name);

// A line of the report that is not in the table: as it is, or as a warning object of `kind`.
void say_message(const line_account& account, const char* kind, const std::string& text);
void say_left_out(const line_account& account, const found_files& found);
// Why the files were numbered 1, 2, ...; empty where they keep the recorder's numbers.
std::string numbering_line(const numbered_line& numbering);
// The number in a name against the file's own SHOT_SEQUENCE_NUMBER or RAW_RECORD: one warning a
// keyword, naming its first files.
void check_name_numbers(const std::vector<line_file>& files,
                        const std::vector<file_settings>& settings, line_account& account);
// The converter's lines for a dictionary it cannot use.
void say_dictionary_missing(const line_account& account, const keywords::dictionary_error& error);
// The table of recordings (traces where known, the converter's commands under --plan); in JSON
// each file and each recording an object.
void say_table(const line_account& account, const std::vector<line_file>& files,
               const numbered_line& numbering, const std::vector<recording>& recordings,
               const std::vector<std::uint64_t>& traces,
               const std::vector<std::string>& converter_commands = {});
// The converter's command for each recording, where its names make one.
std::vector<std::string> converter_commands(const std::vector<line_file>& files,
                                            const numbered_line& numbering,
                                            const std::vector<recording>& recordings,
                                            const std::vector<std::int32_t>& first_shots);
// The command that lists the notes: this run's arguments after --notes.
std::string notes_command(const line_options& options);
// Each keyword that meets no row of the dictionary, with how many strings it began, then the
// other notes.
void say_notes(const line_account& account);

}  // namespace trimbora::line
