/*
 * Turns a read_error into one sentence naming the file: the kind picks the wording, and the fields
 * the reader filled in for that kind supply its numbers.
 */
#include <cstdio>
#include <cstring>

#include "platform/error_text.h"
#include "segy/segy_reader.h"

namespace trimbora::segy {

namespace {

unsigned long long ull(std::uint64_t v) {
    return static_cast<unsigned long long>(v);
}

// The values pass through C varargs, so strings must come as c_str() and 64-bit numbers through
// ull to match %llu. Text past 1023 characters is cut off.
std::string formatted(const char* format, auto... values) {
    char text[1024];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

}  // namespace

std::string read_error_text(const read_error& e, const std::string& file) {
    const char* name = file.c_str();
    switch (e.kind) {
        case read_error_kind::cannot_open:
            if (e.error_number == 0) return formatted("cannot open %s: not a regular file", name);
            return formatted("cannot open %s: %s", name,
                             platform::error_text(e.error_number).c_str());
        case read_error_kind::read_failed:
            return formatted("%s: read error near byte offset %llu: %s", name, ull(e.offset),
                             platform::error_text(e.error_number).c_str());
        case read_error_kind::file_shrank:
            // The trace suffix is a temporary string that lives until the whole call ends, after
            // snprintf has copied it.
            return formatted(
                "%s: the file shrank while being read: it held %llu bytes when opened and now "
                "ends before byte offset %llu%s",
                name, ull(e.file_size), ull(e.offset),
                e.trace == 0 ? " (in the reel header)"
                             : (" (trace " + std::to_string(e.trace) + ")").c_str());
        case read_error_kind::too_short:
            return formatted("%s: %llu bytes, too short for a SEG-Y reel header (3600 bytes)", name,
                             ull(e.file_size));
        case read_error_kind::unknown_format:
            // The value was loaded big-endian, so its high byte stands first in the file: bytes 00
            // 03 give 3 and print as 00 03.
            return formatted(
                "%s: sample format code (bytes 3225-3226: %02x %02x) is neither 1 (IBM) nor 5 "
                "(IEEE) in either byte order: not SEG-Y",
                name, e.value >> 8, e.value & 0xFF);
        case read_error_kind::header_cut_short:
            // The difference is what next_trace found to be below 240: a 3700-byte file with a
            // trace at 3600 has 100 bytes left.
            return formatted(
                "%s: trace %llu at byte offset %llu: the file ends inside its 240-byte header "
                "(%llu bytes left)",
                name, ull(e.trace), ull(e.offset), ull(e.file_size - e.offset));
        case read_error_kind::samples_cut_short:
            return formatted(
                "%s: trace %llu at byte offset %llu: its %u samples run past the end of the file "
                "(%llu bytes)",
                name, ull(e.trace), ull(e.offset), e.value, ull(e.file_size));
    }
    // Reached only when the kind is none of the enumerators; with no default, compilers can warn
    // of a new kind lacking its case.
    return formatted("%s: cannot be read", name);
}

}  // namespace trimbora::segy
