#include "look/messages.h"

namespace trimbora::look {
namespace {

unsigned long long ull(std::uint64_t v) {
    return static_cast<unsigned long long>(v);
}

// "1001, 1002, 1003" or, for many, the first few and how many more.
std::string record_list(const std::vector<std::int32_t>& numbers) {
    std::string list;
    const std::size_t shown = numbers.size() <= 12 ? numbers.size() : 10;
    for (std::size_t i = 0; i < shown; ++i)
        list += (i ? ", " : "") + std::to_string(numbers[i]);
    if (shown < numbers.size()) list += " and " + std::to_string(numbers.size() - shown) + " more";
    return list;
}

}  // namespace

int report(std::FILE* console, const segy::read_error& e, const std::string& file) {
    const char* name = file.c_str();
    switch (e.kind) {
        case segy::read_error_kind::cannot_open:
            std::fprintf(console, "trimbora-look: cannot open %s\n", name);
            break;
        case segy::read_error_kind::read_failed:
            std::fprintf(console, "trimbora-look: %s: read error near byte offset %llu\n", name,
                         ull(e.offset));
            break;
        case segy::read_error_kind::too_short:
            std::fprintf(console,
                         "trimbora-look: %s: %llu bytes, too short for a SEG-Y reel header "
                         "(3600 bytes)\n",
                         name, ull(e.file_size));
            break;
        case segy::read_error_kind::unknown_format:
            std::fprintf(console,
                         "trimbora-look: %s: sample format code (bytes 3225-3226: %02x %02x) is "
                         "neither 1 (IBM) nor 5 (IEEE) in either byte order: not a SEG-Y file as "
                         "trimbora or trimbora-standard write it\n",
                         name, e.value >> 8, e.value & 0xFF);
            break;
        case segy::read_error_kind::header_cut_short:
            std::fprintf(console,
                         "trimbora-look: %s: trace %llu at byte offset %llu: the file ends inside "
                         "its 240-byte header (%llu bytes left)\n",
                         name, ull(e.trace), ull(e.offset), ull(e.file_size - e.offset));
            break;
        case segy::read_error_kind::samples_cut_short:
            std::fprintf(console,
                         "trimbora-look: %s: trace %llu at byte offset %llu: its %u samples run "
                         "past the end of the file (%llu bytes)\n",
                         name, ull(e.trace), ull(e.offset), e.value, ull(e.file_size));
            break;
    }
    return status_input_refused;
}

void report_no_traces(std::FILE* console, const std::string& file) {
    std::fprintf(console, "trimbora-look: %s: no trace behind the reel header, nothing to draw\n",
                 file.c_str());
}

void report_missing(std::FILE* console, const std::string& file, std::int32_t number,
                    const std::vector<std::int32_t>& present) {
    std::fprintf(console, "trimbora-look: %s: no record %d (bytes 9-12); the file holds %s\n",
                 file.c_str(), static_cast<int>(number), record_list(present).c_str());
}

void report_lengths(std::FILE* console, const std::string& file, std::int32_t number,
                    std::size_t shortest, std::size_t longest) {
    std::fprintf(console,
                 "trimbora-look: %s: record %d: traces of different lengths, %zu to %zu "
                 "samples; each is drawn at its own length\n",
                 file.c_str(), static_cast<int>(number), shortest, longest);
}

void report_not_written(std::FILE* console, const std::string& file, std::int32_t number,
                        const std::string& why) {
    std::fprintf(console, "trimbora-look: %s: record %d not drawn: %s\n", file.c_str(),
                 static_cast<int>(number), why.c_str());
}

}  // namespace trimbora::look
