#include "standard/messages.h"

#include "platform/error_text.h"

namespace trimbora::standard {

namespace {

unsigned long long ull(std::uint64_t v) {
    return static_cast<unsigned long long>(v);
}

}  // namespace

int report(std::FILE* console, const segy::read_error& e, const std::string& in) {
    const char* name = in.c_str();
    switch (e.kind) {
        case segy::read_error_kind::cannot_open:
            std::fprintf(console, "trimbora-standard: cannot open %s\n", name);
            break;
        case segy::read_error_kind::read_failed:
            std::fprintf(console, "trimbora-standard: %s: read error near byte offset %llu\n", name,
                         ull(e.offset));
            break;
        case segy::read_error_kind::too_short:
            std::fprintf(console,
                         "trimbora-standard: %s: %llu bytes, too short for a SEG-Y reel header "
                         "(3600 bytes)\n",
                         name, ull(e.file_size));
            break;
        case segy::read_error_kind::unknown_format:
            std::fprintf(console,
                         "trimbora-standard: %s: sample format code (bytes 3225-3226: %02x %02x) "
                         "is not 1 in either byte order: not a SEG-Y file as trimbora writes it\n",
                         name, e.value >> 8, e.value & 0xFF);
            break;
        case segy::read_error_kind::header_cut_short:
            std::fprintf(console,
                         "trimbora-standard: %s: trace %llu at byte offset %llu: the file ends "
                         "inside its 240-byte header (%llu bytes left)\n",
                         name, ull(e.trace), ull(e.offset), ull(e.file_size - e.offset));
            break;
        case segy::read_error_kind::samples_cut_short:
            std::fprintf(console,
                         "trimbora-standard: %s: trace %llu at byte offset %llu: its %u samples "
                         "run past the end of the file (%llu bytes)\n",
                         name, ull(e.trace), ull(e.offset), e.value, ull(e.file_size));
            break;
    }
    return status_input_refused;
}

int report(std::FILE* console, const refusal& r, const std::string& in, const std::string& out) {
    switch (r.kind) {
        case refusal_kind::not_ibm:
            std::fprintf(console,
                         "trimbora-standard: %s: sample format code 5 (IEEE), not 1 (IBM): not a "
                         "SEG-Y file as trimbora writes it\n",
                         in.c_str());
            return status_input_refused;
        case refusal_kind::already_big_endian:
            std::fprintf(console,
                         "trimbora-standard: %s: already big-endian (standard) SEG-Y; no copy "
                         "made\n",
                         in.c_str());
            return status_input_refused;
        case refusal_kind::same_file:
            std::fprintf(console,
                         "trimbora-standard: %s and %s are the same file; the input is never "
                         "overwritten\n",
                         in.c_str(), out.c_str());
            return status_usage;
        case refusal_kind::cannot_create:
            std::fprintf(console, "trimbora-standard: cannot create a file beside %s: %s\n",
                         out.c_str(), platform::error_text(r.error_number).c_str());
            return status_output_failed;
        case refusal_kind::write_failed:
            std::fprintf(console, "trimbora-standard: cannot write %s: %s\n", out.c_str(),
                         platform::error_text(r.error_number).c_str());
            return status_output_failed;
    }
    return status_output_failed;
}

}  // namespace trimbora::standard
